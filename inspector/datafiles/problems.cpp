/*
 * Puts a reader's problems into file order, whatever order its checks found them in.
 */
#include "inspector/datafiles/problems.h"

#include <algorithm>

namespace datafiles {

void sortByOffset(std::vector<Problem>& problems) {
    std::stable_sort(problems.begin(), problems.end(),
                     [](const Problem& a, const Problem& b) { return a.offset < b.offset; });
}

}  // namespace datafiles

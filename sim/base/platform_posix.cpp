// Linux: the game's fixed addresses are free in a 32-bit process and can be mapped outright.
#include <dirent.h>
#include <dlfcn.h>
#include <ftw.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sim/base/platform.h"

namespace sim::platform {

std::string provideFixedPages(std::uintptr_t start, std::size_t length, bool executable) {
    void* wanted = reinterpret_cast<void*>(start);
    const int protection = PROT_READ | PROT_WRITE | (executable ? PROT_EXEC : 0);
    // NOREPLACE: a clash with something already there must fail, not silently unmap it.
    void* got =
        mmap(wanted, length, protection, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    if (got == MAP_FAILED) return std::strerror(errno);
    if (got != wanted) {  // a kernel before 4.17 takes NOREPLACE as a mere hint
        // The mapping landed somewhere else, so it is given back before failure is reported;
        // otherwise those pages would stay mapped with no owner.
        munmap(got, length);
        return "the address is taken";
    }
    return {};
}

void* openLibrary(const std::string& path, std::string& error) {
    // RTLD_NOW binds the functions at load time, so a missing one fails here with a reason instead
    // of at its first call. RTLD_LOCAL keeps the library's symbols from resolving those of
    // libraries loaded later.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) error = dlerror();
    return library;
}

void* librarySymbol(void* library, const char* name) { return dlsym(library, name); }

void closeLibrary(void* library) { dlclose(library); }

bool isLibraryLoaded(const std::string& path) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) return false;
    dlclose(library);  // NOLOAD still counts a reference
    return true;
}

std::string createTempFolder() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp overwrites the six X's in place, so the string must
    // be writable and afterwards holds the new folder's name.
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/sigilward-sim-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "sim: cannot create a temporary folder: %s\n", std::strerror(errno));
        std::abort();
    }
    return pattern;
}

namespace {
// remove takes files and empty folders alike; its nonzero result on failure ends the nftw walk.
int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }
}  // namespace

void removeFolderTree(const std::string& path) {
    // FTW_DEPTH visits a folder after its contents, when it is empty and can be removed. FTW_PHYS
    // does not follow symbolic links, so a link goes and its target stays.
    nftw(path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

bool isOpenInThisProcess(const std::string& path) {
    char wanted[PATH_MAX];
    // The links under /proc/self/fd name resolved absolute paths, so the path is resolved before
    // comparing. A file that does not exist gives false.
    if (realpath(path.c_str(), wanted) == nullptr) return false;
    DIR* open = opendir("/proc/self/fd");
    if (open == nullptr) return false;
    bool found = false;
    while (const dirent* entry = readdir(open)) {
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        char target[PATH_MAX];
        const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
        // "." and ".." are not links, so readlink fails on them and they are skipped. It writes no
        // terminator, hence the byte held back for one.
        if (length <= 0) continue;
        target[length] = '\0';
        found = found || std::strcmp(target, wanted) == 0;
    }
    closedir(open);
    return found;
}

std::string documentsFolder() {
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/Documents";
}

const char* const textLineEnd = "\n";

struct HomeFolderChange::Saved {
    // Tells an unset HOME from an empty one, so that the destructor can unset it again.
    bool hadHome = false;
    std::string home;
};

HomeFolderChange::HomeFolderChange(const std::string& home) : saved_(std::make_unique<Saved>()) {
    if (const char* previous = std::getenv("HOME"); previous != nullptr) {
        saved_->hadHome = true;
        saved_->home = previous;
    }
    setHomeFolder(home);
}

HomeFolderChange::~HomeFolderChange() {
    if (saved_->hadHome)
        setHomeFolder(saved_->home);
    else
        unsetenv("HOME");
}

void setHomeFolder(const std::string& path) { setenv("HOME", path.c_str(), 1); }

}  // namespace sim::platform

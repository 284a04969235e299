// Writes the fuzzer's seed corpus: co-saves of the kinds a player's game holds, sound and
// damaged, for the fuzz target's game of eight enchantments from 0xFF000800. The committed
// corpus (tests/fuzz/corpus) is this program's output, and a real co-save as real-cosave:
//   build/linux-fuzz/tests/fuzz/make_seeds tests/fuzz/corpus
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "sim/extender/cosave_file.h"
#include "sim/extender/extender_block.h"
#include "tests/support/sigilward_entries.h"

namespace {

using Entries = std::vector<tests::SigilwardEntry>;

sim::CosaveRecord data(const Entries& entries) {
    return sim::makeRecord(tests::sigilwardRecordType, tests::sigilwardRecordVersion,
                           tests::encodeEntries(entries));
}

sim::CosaveFile cosaveOf(std::vector<sim::CosaveBlock> blocks) {
    sim::CosaveFile file;
    file.blocks.push_back(sim::extenderBlock({"Skyrim.esm", "Update.esm", "Dragonborn.esm"}));
    for (sim::CosaveBlock& block : blocks) file.blocks.push_back(std::move(block));
    return file;
}

sim::CosaveBlock ours(std::vector<sim::CosaveRecord> records) {
    return {tests::sigilwardUniqueId, std::move(records)};
}

const Entries three = {
    {0xFF000800, 1, 410, 1, 0x00049BB7}, {0xFF000801, 1, 52, 0, 0}, {0xFF000802, 0x5, 7, 0, 0}};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    int written = 0;
    const auto write = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
        written += sim::writeFileBytes(folder + "/" + name, bytes) ? 1 : 0;
    };
    const auto file = [&](const char* name, const sim::CosaveFile& contents) {
        write(name, sim::encodeCosave(contents));
    };

    file("sound", cosaveOf({ours({data(three)})}));
    file("without-our-block", cosaveOf({}));
    file("other-plugin-last",
         cosaveOf({ours({data(three)}),
                   {sim::fourCharacterCode("NIOV"), {data({three[1]}), data({})}}}));
    file("no-block-other-last",
         cosaveOf({{sim::fourCharacterCode("ABCD"), {data(three), data({})}}}));
    file("two-records-and-an-empty",
         cosaveOf({ours({data({three[0]}), data({}), data({three[1]})})}));
    file(
        "unknown-forms",
        cosaveOf({ours({data({{0xFF000999, 1, 80, 0, 0}, {0x0001A332, 1, 90, 0, 0}, three[2]})})}));
    file("twice-one-enchantment", cosaveOf({ours({data({{0xFF000803, 0x2, 100, 0, 0}}),
                                                  data({{0xFF000803, 0x4, 200, 1, 7}})})}));
    file("other-type", cosaveOf({ours({data({three[0]}),
                                       sim::makeRecord(sim::fourCharacterCode("ABCD"), 1, {})})}));
    file("other-version", cosaveOf({ours({sim::makeRecord(tests::sigilwardRecordType, 2,
                                                          tests::encodeEntries(three))})}));
    file("our-block-twice", cosaveOf({ours({data({three[0]})}), ours({data({three[1]})})}));

    std::vector<std::uint8_t> partial = tests::encodeEntries({three[0], three[1]});
    partial.insert(partial.end(), {0x02, 0x08, 0x00, 0xFF, 0x01});
    file("partial-entry", cosaveOf({ours({sim::makeRecord(tests::sigilwardRecordType, 1, partial),
                                          data({three[2]})})}));

    sim::CosaveRecord overlong = data({three[0], three[1]});
    overlong.length = 4000000000u;
    file("overlong-last", cosaveOf({ours({overlong})}));
    file("overlong-then-another", cosaveOf({ours({overlong, data({three[2]})})}));

    sim::CosaveFile countless = cosaveOf({ours({data(three)})});
    countless.blocks.back().claimedRecordCount = 4000000000u;
    file("overlong-record-count", countless);

    std::vector<std::uint8_t> cut = sim::encodeCosave(cosaveOf({ours({data(three)})}));
    cut.resize(cut.size() - 30);
    write("cut-in-an-entry", cut);
    write("header-only", sim::encodeFileHeader(sim::CosaveFile{}, 0));
    // The extender reads no more of the header than its signature and version.
    std::vector<std::uint8_t> signatureAndVersion =
        sim::encodeCosave(cosaveOf({ours({data(three)})}));
    signatureAndVersion.resize(8);
    write("header-cut-after-its-version", signatureAndVersion);

    // The game crashes in the extender's own load: a name in its 'MODS' record of 266 bytes, more
    // than its buffer holds; a 'WLST' record of 5 bytes.
    sim::CosaveFile crashing = cosaveOf({ours({data(three)})});
    crashing.blocks.front().records.front().data[2] = 0x01;
    file("own-name-past-its-buffer", crashing);
    sim::CosaveFile crashingInWlst = cosaveOf({ours({data(three)})});
    for (sim::CosaveRecord& record : crashingInWlst.blocks.front().records)
        if (record.type == sim::fourCharacterCode("WLST"))
            record = sim::makeRecord(record.type, 1, {0, 0, 0, 0, 0});
    file("own-wlst-of-five-bytes", crashingInWlst);
    // It does not crash on a name that runs past its record, nor on a count of 'OBMG' past it.
    sim::CosaveFile harmless = cosaveOf({ours({data(three)})});
    harmless.blocks.front().records.front().data[1] = 0xFF;
    for (sim::CosaveRecord& record : harmless.blocks.front().records)
        if (record.type == sim::fourCharacterCode("OBMG")) record.data[0] = 0xFF;
    file("own-name-and-count-past-their-records", harmless);
    // No block of the extender's: its own load runs after Sigilward's, on what the last block,
    // of a plug-in not installed, left counted.
    file("without-the-extenders-block",
         sim::CosaveFile{.blocks = {ours({data(three)}),
                                    {sim::fourCharacterCode("ABCD"), {data({three[1]})}}}});

    std::printf("wrote %d seeds to %s\n", written, folder.c_str());
    return written == 21 ? 0 : 1;
}

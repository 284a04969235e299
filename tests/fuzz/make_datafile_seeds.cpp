// Writes the data-file fuzzer's seed corpus from the simulated game's Data folders: plug-ins
// (localized or not, with compressed records and an XXXX subrecord), the three kinds of string
// table, and archives (stored and compressed, with names embedded). Each seed is the kind byte
// (0 plug-in, 1 .STRINGS, 2 .DLSTRINGS, 3 .ILSTRINGS, 4 archive), then the file. The committed
// corpus (tests/fuzz/datafile_reader_corpus) is this program's output:
//   build/linux-fuzz/tests/fuzz/make_datafile_seeds tests/fuzz/datafile_reader_corpus
#include <cstdint>
#include <cstdio>
#include <string>

#include "sim/extender/cosave_file.h"
#include "sim/game/demo_data_folder.h"
#include "sim/game/game_archive.h"
#include "sim/game/game_data_files.h"

namespace {

bool write(const std::string& folder, const std::string& name, std::uint8_t kind,
           const sim::FileBytes& file) {
    sim::FileBytes seed{kind};
    seed.insert(seed.end(), file.begin(), file.end());
    return sim::writeFileBytes(folder + "/" + name, seed);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_datafile_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool written = true;
    const sim::DataFolderFiles plain = sim::demoDataFolder({.texts = sim::DemoTexts::inPlugins});
    const sim::DataFolderFiles loose =
        sim::demoDataFolder({.texts = sim::DemoTexts::looseTables, .language = "Russian"});
    const sim::DataFolderFiles archived =
        sim::demoDataFolder({.texts = sim::DemoTexts::inArchives, .language = "German"});
    written = write(folder, "dragonborn-plain", 0, plain.at("Dragonborn.esm")) && written;
    written = write(folder, "dragonborn-localized", 0, loose.at("Dragonborn.esm")) && written;
    sim::PluginBuilder small({"Skyrim.esm"}, false, false);
    small.addEffect(0x01000801, "Effect", "Effect", "<mag> points", 0x600).fields.back().longSize =
        true;
    small.addEnchantment(0x01000802, "Enchantment", "Enchantment", {{0x01000801, 5, 0, 1}})
        .compressed = true;
    small.addOtherGroup("SPEL", 2, 40, 1);
    small.addArmour(0x01000803, "Ring", std::string("Ring"), 0x01000802, 50, 0x0001CF2B);
    small.addPotion(0x01000804, "Poison", "Poison", true, {{0x01000801, 3, 1, 2}});
    written = write(folder, "small-plugin", 0, sim::encodePlugin(small.file())) && written;
    written =
        write(folder, "strings", 1, loose.at("Strings/Dragonborn_Russian.STRINGS")) && written;
    const std::map<std::uint32_t, std::string> texts = {{1, "One"}, {2, "Two"}, {7, ""}};
    written =
        write(folder, "dlstrings", 2, sim::encodeStringTable(sim::StringsFile::dlstrings, texts)) &&
        written;
    written =
        write(folder, "ilstrings", 3, sim::encodeStringTable(sim::StringsFile::ilstrings, texts)) &&
        written;
    written = write(folder, "archive-compressed", 4, archived.at("Dragonborn.bsa")) && written;
    sim::ArchiveContents embedded{.compressed = false, .embeddedNames = true, .files = {}};
    embedded.files.push_back({"strings/a_english.strings",
                              sim::encodeStringTable(sim::StringsFile::strings, texts), true});
    embedded.files.push_back({"license", {'M', 'I', 'T'}, false});
    written = write(folder, "archive-embedded-names", 4, sim::encodeArchive(embedded)) && written;
    if (!written) std::fprintf(stderr, "make_datafile_seeds: could not write into %s\n", argv[1]);
    return written ? 0 : 1;
}

// sigilward-demo: one enchantment's road through the simulated game, told as a transcript.
// Starts the plug-in in each host it refuses, then plays two runs of the game, each in a
// process of its own: the first enchants two items at the crafting menu and saves, the second
// loads that save. Once with Sigilward installed, once without, to show what it fixes.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "inspector/cosave/format.h"
#include "sim/base/platform.h"
#include "sim/game/demo_data_folder.h"
#include "sim/scenario.h"

extern char** environ;

namespace {

// The game data both runs share: the data files, the effects and the enchantments the player
// already knows. Dragonborn.esm stands fifth, so its records' form ids start with 04.
struct GameData {
    // All four members have one type and setUpGameData fills them by position, so swapping two of
    // them here would swap the effects without a compile error.
    sim::EffectSetting* chaosFire;
    sim::EffectSetting* chaosFrost;
    sim::EffectSetting* chaosShock;
    sim::EffectSetting* fortifyOneHanded;
};

constexpr std::uint32_t chaosDamageId = 0x0402C46E;
constexpr std::uint32_t fortifyOneHandedEnchantmentId = 0x0007A0F5;
// The items the player enchants, Skyrim.esm's.
constexpr std::uint32_t ironSwordId = 0x00012EB7;
constexpr std::uint32_t goldRingId = 0x0001CF2B;

// Both runs call this on a fresh world before they create, load or look up anything, so that the
// form ids mean the same records in each process.
GameData setUpGameData(sim::GameWorld& world) {
    world.setDataFiles(
        {"Skyrim.esm", "Update.esm", "Dawnguard.esm", "HearthFires.esm", "Dragonborn.esm"});
    // The enchantments below and the items firstRun enchants share these pointers. That matters
    // for findBaseEnchantment, which matches on the very same base effects in the same positions.
    GameData data{world.addBaseEffect(0x0402C46B, 4.0f), world.addBaseEffect(0x0402C46C, 4.0f),
                  world.addBaseEffect(0x0402C46D, 4.0f), world.addBaseEffect(0x0007A0FF, 0.6f)};
    // A weapon enchantment acts on contact (delivery kind 1); its effects carry conditions.
    world.addEnchantment({.formId = chaosDamageId,
                          .deliveryKind = 1,
                          .effects = {{.baseEffect = data.chaosFire,
                                       .magnitude = 10,
                                       .duration = 1,
                                       .conditions = world.newConditionList()},
                                      {.baseEffect = data.chaosFrost,
                                       .magnitude = 10,
                                       .duration = 1,
                                       .conditions = world.newConditionList()},
                                      {.baseEffect = data.chaosShock,
                                       .magnitude = 10,
                                       .duration = 1,
                                       .conditions = world.newConditionList()}}});
    world.addEnchantment(
        {.formId = fortifyOneHandedEnchantmentId,
         .effects = {{.baseEffect = data.fortifyOneHanded, .magnitude = 10, .duration = 60}}});
    return data;
}

std::string magnitudes(const sim::EnchantmentItem* enchantment) {
    std::ostringstream text;
    for (std::uint32_t i = 0; i < enchantment->effects.count; ++i)
        text << (i ? ", " : "") << sim::effectAt(*enchantment, i)->magnitude;
    return text.str();
}

unsigned withConditions(const sim::EnchantmentItem* enchantment) {
    unsigned count = 0;
    for (std::uint32_t i = 0; i < enchantment->effects.count; ++i)
        count += sim::effectAt(*enchantment, i)->conditions != nullptr ? 1 : 0;
    return count;
}

std::string costLine(const sim::EnchantmentItem* enchantment) {
    return "cost " + std::to_string(enchantment->cost) + ", fixed-cost flag " +
           ((enchantment->costFlags & sim::costIsFixed) != 0 ? "set" : "clear");
}

// What each run hands back to the transcript's summary, one "key value" per line.
class Results {
public:
    // The object holds only the path; the values live in the file. That is how runs in separate
    // processes and the summary in the parent share them, each through a Results of its own.
    explicit Results(const std::string& folder) : path_(folder + "/results.txt") {}
    void put(const std::string& key, std::uint32_t value) const {
        // The temporary stream appends and closes at the end of this statement, so the line is
        // written out before the process goes on. A key put twice leaves two lines.
        std::ofstream(path_, std::ios::app) << key << ' ' << value << '\n';
    }
    // Later lines overwrite earlier ones with the same key, so the last value put wins. A file
    // that cannot be opened gives an empty map.
    std::map<std::string, std::uint32_t> all() const {
        std::map<std::string, std::uint32_t> values;
        std::ifstream in(path_);
        std::string key;
        std::uint32_t value = 0;
        while (in >> key >> value) values[key] = value;
        return values;
    }

private:
    std::string path_;
};

std::vector<std::string> logLines() {
    std::ifstream in(sim::pluginLogPath());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void printLog() {
    std::cout << "  Sigilward.log of this run:\n";
    for (const std::string& line : logLines()) std::cout << "  | " << line << '\n';
}

// Has to come before newGame or loadGame, so that the plug-in is in place for what the extender
// does then. On false the caller ends its process with status 1.
bool startSigilward(sim::ScriptExtender& extender) {
    if (extender.loadPlugin(sim::pluginPath())) return true;
    std::cout << "  Sigilward did not start: " << extender.start().problem << '\n';
    return false;
}

// Enchants, closes the menu, saves, then records costs and form ids for secondRun and the summary.
// The value returned becomes the child's exit status, which runInNewProcess reads.
int firstRun(const std::string& folder, bool withSigilward) {
    const std::string tag = withSigilward ? "with" : "without";
    sim::GameWorld world;
    const GameData data = setUpGameData(world);
    sim::ScriptExtender extender;
    if (withSigilward && !startSigilward(extender)) return 1;
    extender.newGame();
    std::cout << "  The game starts a new game.\n";

    const sim::EnchantmentItem* chaosDamage = world.findEnchantment(chaosDamageId);
    world.openMenu(sim::craftingMenu);
    std::cout << "  The player opens the Crafting Menu; Chaos Damage's effects with conditions: "
              << withConditions(chaosDamage) << " of 3.\n";

    // Repeats Chaos Damage's three base effects in its order, which is what makes that the known
    // enchantment to match; the magnitudes, 25, 25 and 40 against 10, play no part in it. No
    // condition lists are passed here, so the count printed after the menu closes tells whether
    // the sword has gained them.
    const sim::EnchantmentItem* sword = world.enchantItem(
        sim::Enchanted::weapon, {{.baseEffect = data.chaosFire, .magnitude = 25, .duration = 1},
                                 {.baseEffect = data.chaosFrost, .magnitude = 25, .duration = 1},
                                 {.baseEffect = data.chaosShock, .magnitude = 40, .duration = 1}});
    std::cout << "  Enchants a sword with Chaos Damage: enchantment "
              << cosave::hex8(sword->form.formId) << " (the game lists it with the weapons' "
              << "enchantments), magnitudes " << magnitudes(sword) << ", " << costLine(sword)
              << ".\n";
    const sim::EnchantmentItem* ring =
        world.enchantItem(sim::Enchanted::wornItem,
                          {{.baseEffect = data.fortifyOneHanded, .magnitude = 15, .duration = 60}});
    std::cout << "  Enchants a ring with Fortify One-handed: enchantment "
              << cosave::hex8(ring->form.formId) << " (listed with the worn items' enchantments), "
              << costLine(ring) << ".\n";

    world.giveToPlayer({.baseItem = ironSwordId,
                        .name = "Chaos Blade",
                        .enchantment = sword,
                        .maximumCharge = 1500,
                        .charged = true,
                        .charge = 1500.0f,
                        .worn = sim::WornIn::rightHand});
    world.giveToPlayer({.baseItem = goldRingId,
                        .name = "Duelist's Band",
                        .enchantment = ring,
                        .worn = sim::WornIn::rightHand});
    std::cout
        << "  Names the sword (an Iron Sword, Skyrim.esm 012EB7) \"Chaos Blade\" and the ring "
           "(a Gold Ring, Skyrim.esm 01CF2B) \"Duelist's Band\", and wears both.\n";

    // Sigilward's entries come from enchantments it captured when the player left the menu, so
    // closing it has to come before saveGame for the co-save to hold them.
    world.closeMenu(sim::craftingMenu);
    std::cout << "  Closes the menu; Chaos Damage's effects with conditions: "
              << withConditions(chaosDamage)
              << " of 3. The sword's magnitudes: " << magnitudes(sword)
              << "; its effects with conditions: " << withConditions(sword) << " of 3.\n";

    // The tag keeps the two playthroughs apart, as "Save 1 with.ess" and "Save 1 without.ess".
    // secondRun and the end of playWholeRoad build the same name, so change them together.
    const std::string save = folder + "/Save 1 " + tag + ".ess";
    if (!sim::saveGame(world, extender, save)) {
        std::cout << "  Saving failed.\n";
        return 1;
    }
    std::cout << "  Saves the game: " << save << '\n';
    const Results results(folder);
    results.put(tag + ".sword.made", sword->cost);
    results.put(tag + ".ring.made", ring->cost);
    // These keys carry no tag, so the run without Sigilward puts them a second time and its value
    // wins. Each second run still reads its own ids, because playWholeRoad starts it right after
    // its first run.
    results.put("sword.id", sword->form.formId);
    results.put("ring.id", ring->form.formId);
    if (withSigilward) printLog();
    return 0;
}

int secondRun(const std::string& folder, bool withSigilward) {
    const std::string tag = withSigilward ? "with" : "without";
    sim::GameWorld world;
    setUpGameData(world);
    sim::ScriptExtender extender;
    if (withSigilward && !startSigilward(extender)) return 1;

    const std::string save = folder + "/Save 1 " + tag + ".ess";
    // The world loads first, so the enchantments are there when the extender brings the co-save to
    // the plug-in, which puts costs back by form id.
    if (!world.loadGame(save)) {
        std::cout << "  The game could not read " << save << '\n';
        return 1;
    }
    extender.loadGame(save);
    std::cout << "  The game loads " << save << '\n';
    const Results results(folder);
    std::map<std::string, std::uint32_t> ids = results.all();
    for (const char* item : {"sword", "ring"}) {
        const sim::EnchantmentItem* enchantment =
            world.findEnchantment(ids[std::string(item) + ".id"]);
        // An enchantment missing after the load gets no ".loaded" line, and showSummary then
        // prints 0 for it.
        if (enchantment == nullptr) continue;
        std::cout << "  The " << item << "'s enchantment " << cosave::hex8(enchantment->form.formId)
                  << ": " << costLine(enchantment) << ".\n";
        results.put(tag + "." + item + ".loaded", enchantment->cost);
    }
    if (withSigilward) printLog();
    return 0;
}

// Each run of the game is a process of its own, as it is for the player.
int runInNewProcess(const char* self, const std::string& run, const std::string& folder,
                    bool withSigilward) {
    // Text still buffered here would otherwise come out after the child's when the output goes to
    // a file or a pipe.
    std::cout.flush();
    // Five words in the order main expects: the run in argv[2], the folder in argv[3], the choice
    // in argv[4].
    std::vector<std::string> words = {self, "--run", run, folder,
                                      withSigilward ? "--with" : "--without"};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    // /proc/self/exe is this very program, whatever argv[0] says or the working directory is.
    // posix_spawn returns an error number, so any value but 0 means no child was started.
    if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0)
        return 1;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

void showRefusals() {
    struct Refusal {
        const char* host;
        sim::HostOptions options;
    };
    // Each entry changes one host option and leaves the rest at their defaults, so a refusal can
    // be put down to that option. The runtime 09200001 is one above the 09200000 Sigilward is
    // built for.
    const Refusal refusals[] = {
        {"the Creation Kit (the editor)", {.inEditor = true}},
        {"another game runtime (version 09200001)", {.runtimeVersion = 0x09200001}},
        {"a script extender without a co-save service", {.offersCosave = false}},
        {"a script extender with co-save service version 1", {.cosaveVersion = 1}},
    };
    for (const Refusal& refusal : refusals) {
        sim::ScriptExtender extender(refusal.options);
        const bool started = extender.loadPlugin(sim::pluginPath());
        std::cout << "  In " << refusal.host << ": Query says "
                  << (extender.start().queryResult ? "yes" : "no") << ", Load "
                  << (extender.start().loadCalled ? "is called" : "is not called") << ".\n";
        if (!started && !logLines().empty()) std::cout << "    log: " << logLines().back() << '\n';
    }
}

void showSummary(const std::string& folder) {
    // The map is not const because operator[] adds a missing key with the value 0; a run that
    // failed before its put therefore shows as 0.
    std::map<std::string, std::uint32_t> values = Results(folder).all();
    std::cout << "\n== Each item's cost ==\n"
              << "  item   at the table   after the reload, with Sigilward   without it\n";
    for (const char* item : {"sword", "ring"}) {
        const std::string key = item;
        // setw holds for one item only, and each width is a heading plus the gap before it: 35 is
        // three spaces and the 32 characters of "after the reload, with Sigilward".
        std::cout << "  " << std::left << std::setw(7) << key << std::right << std::setw(12)
                  << values["with." + key + ".made"] << std::setw(35)
                  << values["with." + key + ".loaded"] << std::setw(13)
                  << values["without." + key + ".loaded"] << '\n';
    }
}

int playWholeRoad(const char* self, const std::string& folder) {
    // Erases the whole folder named, whatever is in it. Results only appends, so lines left from
    // an earlier session would mix with the new ones.
    sim::platform::removeFolderTree(folder);
    mkdir(folder.c_str(), 0755);
    sim::platform::setHomeFolder(folder);
    // The game's own files, which name what the saves hold only by form id: the masters of the
    // load order, their English texts in string tables inside the archives, as the game has them;
    // and the same game as a German player has it, its texts in loose string tables.
    const bool dataWritten =
        sim::writeDataFolder(folder + "/Data", sim::demoDataFolder({})) &&
        sim::writeDataFolder(folder + "/German game/Data",
                             sim::demoDataFolder({sim::DemoTexts::looseTables, "German", false}));
    std::cout << "Sigilward in the simulated game.\nSession folder (the player's home): " << folder
              << "\nSigilward's log: Documents/My Games/Skyrim/Logs/Sigilward.log in it\n"
              << (dataWritten ? "The game's Data folder: Data in it (a German player's: German "
                                "game/Data)\n"
                              : "")
              << "\n== Starting the plug-in in hosts it refuses ==\n";
    showRefusals();

    bool failed = false;
    for (const bool withSigilward : {true, false}) {
        const char* how = withSigilward ? "with Sigilward" : "without Sigilward";
        std::cout << "\n== First run of the game, " << how << " ==\n";
        // The |= does not stop at an earlier failure, so all four runs are played, and one that
        // fails is enough for exit status 1.
        failed |= runInNewProcess(self, "first", folder, withSigilward) != 0;
        std::cout << "\n== Second run of the game (a new process), " << how << " ==\n";
        failed |= runInNewProcess(self, "second", folder, withSigilward) != 0;
    }
    showSummary(folder);

    // `make demo` shows it with the inspector, sigilward-cosave, as a player would.
    std::cout << "\nThe co-save written with Sigilward: "
              << sim::ScriptExtender::cosavePathFor(folder + "/Save 1 with.ess") << '\n';
    return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The internal form runInNewProcess uses. It has to be tested before the argc check below,
    // which would turn its five words away with the usage text.
    if (argc == 5 && std::strcmp(argv[1], "--run") == 0) {
        const bool withSigilward = std::strcmp(argv[4], "--with") == 0;
        return std::strcmp(argv[2], "first") == 0 ? firstRun(argv[3], withSigilward)
                                                  : secondRun(argv[3], withSigilward);
    }
    if (argc > 2) {
        std::cerr << "usage: sigilward-demo [SESSION-FOLDER]\n";
        return 2;
    }
    std::string folder = argc == 2 ? argv[1] : "demo-session";
    // Makes the path absolute, since it serves as the home folder and goes to the children:
    // started in /tmp with no argument, the session lies in /tmp/demo-session.
    if (folder.front() != '/') folder = std::string(getcwd(nullptr, 0)) + "/" + folder;
    return playWholeRoad(argv[0], folder);
}

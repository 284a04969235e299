// Start-up as the script extender sees it: what Query writes to the log and tells the host on
// each kind of host, and what Load registers with the co-save service.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sim/base/platform.h"
#include "tests/support/plugin_session.h"

namespace {

using session::banner;
using session::GameRun;

// Starts the real plug-in under simulated hosts and compares its log, the host's record of Query
// and Load, and the co-save registrations with fixed expectations. A table of hosts drives the
// Query test, each row pairing the host's options with the outcome. Separate tests cover Load
// after an accepted Query, Load called in spite of a refusal, and removal of the library. Each
// test makes its TempHome before its GameRun, so the folder the log is read from exists before the
// start and outlasts the run.
struct QueryCase {
    const char* name;
    // Options a row leaves out keep their defaults, so the co-save rows rest on a default runtime
    // version that Query accepts.
    sim::HostOptions host;
    bool accepted;
    std::string lineAfterBanner;            // the refusal, with the log's own line break
    // Compared as a whole, so order and repeats count; empty where Query refuses before it asks
    // for anything.
    std::vector<std::uint32_t> interfaces;  // what the plug-in asked QueryInterface for
};

// Each refusal case also breaks the conditions tested after it, so a check made out of order
// would show up as the wrong line.
const QueryCase queryCases[] = {
    {"editor",
     {.runtimeVersion = 0x01020304, .inEditor = true, .offersCosave = false},
     false,
     "Loaded In Editor, Marking As Incompatible\n",
     {}},
    {"runtimeOneBelow",
     {.runtimeVersion = 0x091FFFFF, .offersCosave = false},
     false,
     "Unsupported Runtime Version 091FFFFF\n",
     {}},
    {"runtimeOneAbove",
     {.runtimeVersion = 0x09200001},
     false,
     "Unsupported Runtime Version 09200001\n",
     {}},
    {"runtimeZeroPadded",
     {.runtimeVersion = 0x0000ABCD},
     false,
     "Unsupported Runtime Version 0000ABCD\n",
     {}},
    {"noCosaveService",
     {.offersCosave = false},
     false,
     "Couldn't Get Serialization Interface\n",
     {3}},
    {"cosaveVersion0",
     {.cosaveVersion = 0},
     false,
     "Serialization Interface Too Old (0 Expected 2)\n",
     {3}},
    {"cosaveVersion1",
     {.cosaveVersion = 1},
     false,
     "Serialization Interface Too Old (1 Expected 2)\n",
     {3}},
    {"cosaveVersion2", {.cosaveVersion = 2}, true, "", {3}},
    {"cosaveVersion3", {.cosaveVersion = 3}, true, "", {3}},
    {"cosaveVersion4", {.cosaveVersion = 4}, true, "", {3}},
};

// googletest finds this by argument-dependent lookup and prints the row's name instead of the
// struct's raw bytes.
void PrintTo(const QueryCase& c, std::ostream* out) { *out << c.name; }

class QueryOnHost : public ::testing::TestWithParam<QueryCase> {};

TEST_P(QueryOnHost, LogsBannerThenTheOneReasonAndAlwaysDescribesItself) {
    const QueryCase& c = GetParam();
    sim::TempHome home;
    GameRun run(c.host);

    // The cast is needed because AssertionResult converts to bool only explicitly.
    EXPECT_EQ(static_cast<bool>(run.start()), c.accepted);

    const sim::PluginStart& start = run.extender.start();
    ASSERT_TRUE(start.queryCalled) << start.problem;
    EXPECT_EQ(start.queryResult, c.accepted);
    // No row sets loadAfterRefusal, so a refusal must end the start before Load.
    EXPECT_EQ(start.loadCalled, c.accepted);
    EXPECT_EQ(home.readLog(), banner + c.lineAfterBanner);
    EXPECT_EQ(start.interfacesAsked, c.interfaces);
    // From here on the checks do not depend on the outcome: the descriptor must be filled in even
    // when Query refuses.
    EXPECT_EQ(start.descriptor.infoVersion, 1u);
    ASSERT_NE(start.descriptor.name, nullptr);
    EXPECT_STREQ(start.descriptor.name, "Sigilward Plugin");
    EXPECT_EQ(start.descriptor.version, 1u);
    EXPECT_FALSE(start.nameless) << "the extender disables a plug-in that gives no name";
    EXPECT_EQ(start.pluginHandleCalls, 1u);
}

INSTANTIATE_TEST_SUITE_P(Hosts, QueryOnHost, ::testing::ValuesIn(queryCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Load, RegistersUniqueIdAndThreeCallbacksUnderTheHostsHandle) {
    // All four bytes differ, so a handle that was cut short or had its bytes swapped would not
    // match below.
    constexpr sim::PluginHandle handle = 0xA5C3E701;
    sim::TempHome home;
    GameRun run({.pluginHandle = handle});

    ASSERT_TRUE(run.start());

    const std::vector<sim::CosaveCall>& calls = run.extender.cosaveCalls();
    using Op = sim::CosaveOp;
    // Fatal on a mismatch, because the checks below index calls 0 to 3.
    ASSERT_EQ(session::operations(calls),
              (std::vector<Op>{Op::setUniqueId, Op::setRevertCallback, Op::setSaveCallback,
                               Op::setLoadCallback}));
    EXPECT_EQ(calls[0].uniqueId, 0x56534D52u);  // 'VSMR'
    for (const sim::CosaveCall& call : calls) EXPECT_EQ(call.handle, handle);
    // Starts at 1 because call 0 sets the unique id and is no callback registration.
    for (std::size_t i = 1; i < calls.size(); ++i) EXPECT_NE(calls[i].callback, nullptr);
    // All three pairs are compared, so no function can be registered for two roles.
    EXPECT_NE(calls[1].callback, calls[2].callback);
    EXPECT_NE(calls[2].callback, calls[3].callback);
    EXPECT_NE(calls[1].callback, calls[3].callback);
    EXPECT_EQ(home.readLog(), banner) << "Load writes nothing to the log";
}

// A host that calls Load although Query refused before it had a co-save service.
TEST(Load, AfterRefusalWithoutCosaveServiceRegistersNothingAndFails) {
    // Each host is refused at a different check: editor, runtime version, co-save service.
    const sim::HostOptions refusingHosts[] = {
        {.inEditor = true, .loadAfterRefusal = true},
        {.runtimeVersion = 0x09200001, .loadAfterRefusal = true},
        {.offersCosave = false, .loadAfterRefusal = true},
    };
    for (const sim::HostOptions& host : refusingHosts) {
        SCOPED_TRACE(testing::Message() << "inEditor " << host.inEditor << ", runtime " << std::hex
                                        << host.runtimeVersion << ", cosave " << host.offersCosave);
        sim::TempHome home;
        GameRun run(host);

        EXPECT_FALSE(run.start());

        EXPECT_TRUE(run.extender.start().loadCalled);
        EXPECT_FALSE(run.extender.start().loadResult);
        EXPECT_TRUE(run.extender.cosaveCalls().empty());
    }
}

TEST(Unload, TakesThePluginOutOfTheProcess) {
    sim::TempHome home;
    GameRun run;
    ASSERT_TRUE(run.start());
    // Shows that the library was loaded, without which the last check would prove nothing.
    ASSERT_TRUE(sim::platform::isLibraryLoaded(sim::pluginPath()));

    run.extender.unloadPlugin();

    EXPECT_FALSE(sim::platform::isLibraryLoaded(sim::pluginPath()));
}

}  // namespace

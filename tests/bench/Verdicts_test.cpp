// The benchmark verdicts on figures made up to show each case: a program that keeps up with its
// yardstick on a machine that stalls passes, a slower one fails, and a run whose yardsticks
// stand apart widens the bounds.
#include <gtest/gtest.h>

#include <vector>

#include "bench/support/CpuVerdict.h"
#include "bench/support/FidelityVerdict.h"

namespace {

// Round trips of about 200-260 us, of which every tenth stalls by 1 to 50 ms, as a loaded
// machine's wake-ups do; `offset` shifts the whole set, `stallPhase` moves the stalls.
std::vector<double> roundTrips(double offset = 0, int stallPhase = 0)
{
    std::vector<double> samples;
    for (int i = 0; i < 600; ++i) {
        double us = 200 + (i * 37 % 61) + offset;
        if ((i + stallPhase) % 10 == 0)
            us += 1000 + (i * 131 % 49) * 1000;
        samples.push_back(us);
    }
    return samples;
}

// Delays every `every`-th round trip by `us`.
std::vector<double> delayed(std::vector<double> samples, int every, double us)
{
    for (std::size_t i = 0; i < samples.size(); i += static_cast<std::size_t>(every))
        samples[i] += us;
    return samples;
}

bench::FidelitySamples condition(std::vector<double> tool, double twinOffset = 0)
{
    return {std::move(tool), roundTrips(-40, 3), roundTrips(0, 5), roundTrips(twinOffset, 7)};
}

TEST(FidelityVerdict, ATailOnEveryFourthTurnOrALagOnEveryTurnFailsWhereStallsAloneDoNot)
{
    struct Case {
        const char* what;
        std::vector<double> tool;
        bool medianHeld;
        bool lateHeld;
    };
    const std::vector<Case> cases = {
        {"the yardstick's own stalls, elsewhere", roundTrips(10, 1), true, true},
        {"1 ms later, every round trip", delayed(roundTrips(-20, 1), 1, 1000), false, true},
        {"10 ms later, every fourth round trip", delayed(roundTrips(0, 1), 4, 10000), true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bench::FidelityVerdict verdict({condition(c.tool)});
        const auto& v = verdict.conditions().front();
        EXPECT_EQ(v.medianHeld, c.medianHeld) << "lag " << v.medianLag;
        EXPECT_EQ(v.lateHeld, c.lateHeld) << "excess " << v.lateExcess;
        EXPECT_EQ(verdict.held(), c.medianHeld && c.lateHeld);
    }
}

TEST(FidelityVerdict, YardsticksThatStandApartInAnyConditionWidenEveryConditionsBounds)
{
    const std::vector<double> slower = roundTrips(400, 1);
    EXPECT_FALSE(bench::FidelityVerdict({condition(slower)}).held());
    const bench::FidelityVerdict noisy({condition(slower), condition(roundTrips(0, 1), 150)});
    EXPECT_NEAR(noisy.medianNoise(), 150, 10);
    EXPECT_DOUBLE_EQ(noisy.conditions().front().medianBound, 3 * noisy.medianNoise());
    EXPECT_TRUE(noisy.held());
}

TEST(FidelityVerdict, ASideWithNothingMeasuredFails)
{
    EXPECT_FALSE(bench::FidelityVerdict({condition({})}).held());
    EXPECT_FALSE(bench::FidelityVerdict({}).held());
}

bench::LoadMeter::Load load(double percent, double wakeups)
{
    bench::LoadMeter::Load l;
    l.percent = percent;
    l.wakeups = wakeups;
    return l;
}

TEST(CpuVerdict, ATurnThatWakesTooOftenOrASpinFailsItsOwnVerdict)
{
    const std::vector<bench::LoadMeter::Load> yardstick = {load(0.03, 3.5), load(0.02, 3.5),
                                                           load(0.04, 3.5)};
    const bench::CpuVerdict same({load(0.03, 3.6), load(0.05, 3.5), load(0.02, 3.5)}, yardstick);
    EXPECT_TRUE(same.held());
    const bench::CpuVerdict wakesOften({load(0.08, 12.5), load(0.07, 12.5)}, yardstick);
    EXPECT_TRUE(wakesOften.cpu().held);
    EXPECT_FALSE(wakesOften.wakeups().held);
    const bench::CpuVerdict spins({load(4.6, 3.5), load(4.8, 3.5)}, yardstick);
    EXPECT_FALSE(spins.cpu().held);
    EXPECT_TRUE(spins.wakeups().held);
    EXPECT_FALSE(bench::CpuVerdict({}, yardstick).held());
}

TEST(CpuVerdict, AYardstickThatMovesBetweenRunsWidensTheBound)
{
    const bench::CpuVerdict steady({load(0.48, 3.5)}, {load(0.1, 3.5), load(0.1, 3.5)});
    EXPECT_FALSE(steady.cpu().held);
    const bench::CpuVerdict moving({load(0.48, 3.5)}, {load(0.1, 3.5), load(0.2, 3.5)});
    EXPECT_DOUBLE_EQ(moving.cpu().noise, 0.1);
    EXPECT_TRUE(moving.cpu().held);
}

} // namespace

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "runner/play/TimerPacer.h"

namespace velmor::runner::play {
namespace {

using std::chrono::milliseconds;

class CountingClient : public Pacer::Client {
 public:
  void StepDue() override { ++steps; }
  void SpinPauseOver() override { ++pauses_over; }
  void StepsDue(int) override {}
  void WheelTurning() override { ++looks; }
  int steps = 0;
  int pauses_over = 0;
  int looks = 0;
};

void RunEventsFor(milliseconds span) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < span.count()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST(TimerPacerTest, StepsReachTheAttachedClientOnly) {
  TimerPacer pacer;
  CountingClient client;
  pacer.Attach(&client);
  pacer.SetStepInterval(milliseconds(1));
  pacer.SetStepping(true);
  RunEventsFor(milliseconds(50));
  EXPECT_GT(client.steps, 0);
  pacer.Attach(nullptr);
  const int steps = client.steps;
  RunEventsFor(milliseconds(20));
  EXPECT_EQ(client.steps, steps);
  pacer.SetStepping(false);
  EXPECT_FALSE(pacer.StepTimer().isActive());
}

// Asking again for what runs must not restart its wait: a step would come late, the wheel's
// pause would last longer than 8 s.
TEST(TimerPacerTest, RepeatedRequestsRestartNothing) {
  TimerPacer pacer;
  pacer.SetStepping(true);
  pacer.SetSpinPause(true);
  EXPECT_EQ(pacer.StepTimer().interval(), 1000);
  EXPECT_EQ(pacer.SpinPauseTimer().interval(), 8000);
  QThread::msleep(150);
  pacer.SetStepping(true);
  pacer.SetStepInterval(milliseconds(1000));
  pacer.SetSpinPause(true);
  EXPECT_LT(pacer.StepTimer().remainingTime(), 900);
  EXPECT_LT(pacer.SpinPauseTimer().remainingTime(), 7900);
  // A new interval is a new wait.
  pacer.SetStepInterval(milliseconds(500));
  EXPECT_GT(pacer.StepTimer().remainingTime(), 400);
  pacer.SetSpinPause(false);
  EXPECT_FALSE(pacer.SpinPauseTimer().isActive());
}

// While the wheel turns the client is asked to look at the table now and then, and only then.
TEST(TimerPacerTest, LooksAtTheWheelDuringTheSpinPauseOnly) {
  TimerPacer pacer;
  CountingClient client;
  pacer.Attach(&client);
  EXPECT_FALSE(pacer.WheelLookTimer().isActive());
  pacer.SetSpinPause(true);
  EXPECT_TRUE(pacer.WheelLookTimer().isActive());
  EXPECT_EQ(pacer.WheelLookTimer().intervalAsDuration(), TimerPacer::kWheelLook);
  QElapsedTimer clock;
  clock.start();
  while (client.looks == 0 && clock.elapsed() < 7000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_GT(client.looks, 0);
  pacer.SetSpinPause(false);
  EXPECT_FALSE(pacer.WheelLookTimer().isActive());
  const int looks = client.looks;
  RunEventsFor(milliseconds(300));
  EXPECT_EQ(client.looks, looks);
  EXPECT_EQ(client.pauses_over, 0);
}

}  // namespace
}  // namespace velmor::runner::play

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // the timers need an event dispatcher
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

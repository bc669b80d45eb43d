// SPDX-License-Identifier: BSD-3-Clause
#include "platform/qt/VOK_WindowTimer-qt.h"

#include <QTimer>

#include <memory>

#include "platform/VOK_Application.h"
#include "platform/qt/VOK_Controls-qt.h"
#include "platform/qt/VOK_Native-qt.h"

namespace {

// The interval and the switch as set; the Qt timer runs while both allow it, at the armed
// interval.
class TQtWindowTimerNative final : public TQtNative {
public:
  unsigned Interval = kWindowTimerDefaultInterval;
  bool Enabled = true;
};

// The cast is to a reference, so a native of any other kind throws std::bad_cast.
TQtWindowTimerNative& TimerNative(const TVOK_WindowTimer& Timer) {
  return dynamic_cast<TQtWindowTimerNative&>(Timer.Native());
}

// The constructor and both setters end here. QTimer::start on a running timer restarts it, so
// setting the interval or the switch again, even to the same value, begins a full new interval.
void ArmTimer(const TVOK_WindowTimer& Timer) {
  const TQtWindowTimerNative& native = TimerNative(Timer);
  QTimer* timer = QtTimer(Timer);
  const unsigned armed = ArmedTimerInterval(native.Interval);
  if (native.Enabled && armed > 0) {
    timer->start(static_cast<int>(armed));
  } else {
    timer->stop();
  }
}

}  // namespace

TVOK_WindowTimer::TVOK_WindowTimer(TVOK_Form& Owner) : FNative(std::make_unique<TQtWindowTimerNative>()) {
  auto* timer = new QTimer(QtWidget(Owner));
  // Must come before ArmTimer, which finds the QTimer through this field.
  QtNative(*FNative).Object = timer;
  // Qt's default coarse timer may be about 5 % off: 50 ms either way at 1000 ms.
  timer->setTimerType(Qt::PreciseTimer);
  // OnTimer is read at each timeout, so a handler set or replaced later takes effect without
  // connecting again.
  QObject::connect(timer, &QTimer::timeout, timer, [this] { Application->DispatchTimer(OnTimer, this); });
  ArmTimer(*this);
}

TVOK_WindowTimer::~TVOK_WindowTimer() = default;

unsigned TVOK_WindowTimer::Interval() const { return TimerNative(*this).Interval; }

void TVOK_WindowTimer::SetInterval(unsigned Milliseconds) {
  TimerNative(*this).Interval = Milliseconds;
  ArmTimer(*this);
}

bool TVOK_WindowTimer::Enabled() const { return TimerNative(*this).Enabled; }

void TVOK_WindowTimer::SetEnabled(bool Enabled) {
  TimerNative(*this).Enabled = Enabled;
  ArmTimer(*this);
}

QTimer* QtTimer(const TVOK_WindowTimer& Timer) {
  return static_cast<QTimer*>(QtNative(Timer.Native()).Object.data());
}

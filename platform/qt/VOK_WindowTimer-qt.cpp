// SPDX-License-Identifier: BSD-3-Clause
#include "platform/qt/VOK_WindowTimer-qt.h"

#include <QTimer>

#include <memory>

#include "platform/VOK_Application.h"
#include "platform/qt/VOK_Controls-qt.h"
#include "platform/qt/VOK_Native-qt.h"

namespace VOK_Qt {

namespace {

// A precise QTimer of the form's window; it goes with the timer.
class TQtWindowTimerNative final : public TVOK_PlatformKind<TVOK_WindowTimerNative> {
public:
  explicit TQtWindowTimerNative(QWidget* Window) : FTimer(new QTimer(Window)) {
    FTimer->setTimerType(Qt::PreciseTimer);
    // The QTimer is also the connection's context, so deleting it drops this lambda and its
    // captured pointer. A tick with no bound timer does nothing.
    QObject::connect(FTimer, &QTimer::timeout, FTimer, [this] {
      if (TVOK_WindowTimer* timer = BoundTimer()) {
        Application->DispatchTimer(timer->OnTimer, timer);
      }
    });
  }

  // The window may have deleted its child timer already; the pointer is then null and the delete
  // does nothing.
  ~TQtWindowTimerNative() override { delete FTimer.data(); }

  QObject* Object() override { return FTimer; }
  const QObject* Object() const override { return FTimer; }

  // Starting a timer that already runs begins its interval afresh.
  void Run(unsigned Milliseconds) override {
    if (FTimer) {
      FTimer->start(static_cast<int>(Milliseconds));
    }
  }

  void Stop() override {
    if (FTimer) {
      FTimer->stop();
    }
  }

private:
  // Cleared by Qt when the window deletes the timer, hence the checks in Run and Stop.
  QPointer<QTimer> FTimer;
};

}  // namespace

}  // namespace VOK_Qt

std::unique_ptr<TVOK_WindowTimerNative> VOK_MakeWindowTimerNative(TVOK_Form& Owner) {
  return std::make_unique<VOK_Qt::TQtWindowTimerNative>(QtWidget(Owner));
}

// The unchecked downcast relies on Object() handing out the QTimer.
const QTimer* QtTimer(const TVOK_WindowTimer& Timer) {
  return static_cast<const QTimer*>(Timer.Native().Platform().Object());
}

// SPDX-License-Identifier: BSD-3-Clause
// What the contract tests read back on Qt: the widgets behind the components.

#include "tests/platform/qt/FormsReadBack-qt.h"
#include "tests/platform/FormsReadBack.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>

#include "platform/qt/VOK_Forms-qt.h"

namespace VOK_Tests {
namespace {

constexpr int kPatienceMilliseconds = 20000;

std::vector<std::string> Captions(const QList<QAction*>& Actions) {
  std::vector<std::string> captions;
  for (const QAction* action : Actions) {
    captions.push_back(action->isSeparator() ? std::string("-") : action->text().toStdString());
  }
  return captions;
}

// The tooltip a help event shows: the widget's own, else the nearest one's up to its
// window, as QApplication hands the unanswered event on to the parent.
QString EffectiveToolTip(const QWidget* Widget) {
  for (; Widget != nullptr; Widget = Widget->parentWidget()) {
    if (!Widget->toolTip().isEmpty() || Widget->isWindow()) {
      return Widget->toolTip();
    }
  }
  return {};
}

}  // namespace

bool ProcessMessagesUntil(const std::function<bool()>& Condition) {
  return QTest::qWaitFor(Condition, kPatienceMilliseconds);
}

std::string ShownText(const TVOK_Control& Control) {
  const QWidget* widget = QtWidget(Control);
  if (const auto* label = qobject_cast<const QLabel*>(widget)) {
    return label->text().toStdString();
  }
  if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
    return button->text().toStdString();
  }
  return widget->window()->windowTitle().toStdString();
}

TVOK_Size CaptionExtent(const TVOK_Label& Label) {
  const QSize size = QtLabel(Label)->sizeHint();
  return {size.width(), size.height()};
}

bool IsShown(const TVOK_Form& Form) { return QtWidget(Form)->isVisible(); }

TVOK_ProgressRange ShownProgressRange(const TVOK_ProgressBar& Bar) {
  return {QtProgressBar(Bar)->minimum(), QtProgressBar(Bar)->maximum()};
}

std::int32_t ShownProgressPosition(const TVOK_ProgressBar& Bar) { return QtProgressBar(Bar)->value(); }

// The tooltip is rich text: its lines are its document's as laid out in the tooltip's
// font, and a gap between two paragraphs of at least half a line shows as an empty line.
std::vector<std::string> ToolTipLines(const QString& Tip) {
  std::vector<std::string> lines;
  if (Tip.isEmpty()) {
    return lines;
  }
  QTextDocument document;
  document.setDefaultFont(QToolTip::font());
  document.setHtml(Tip);
  const QAbstractTextDocumentLayout& layout = *document.documentLayout();
  const qreal lineHeight = QFontMetricsF(QToolTip::font()).lineSpacing();
  qreal bottom = -1;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const QRectF bounds = layout.blockBoundingRect(block);
    if (bottom >= 0 && bounds.top() - bottom >= lineHeight / 2) {
      lines.emplace_back();
    }
    bottom = bounds.bottom();
    QString text = block.text();
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
      lines.push_back(line.toStdString());
    }
  }
  return lines;
}

std::vector<std::string> ShownHintLines(const TVOK_Control& Control) {
  const auto* form = dynamic_cast<const TVOK_Form*>(&Control);
  return ToolTipLines(EffectiveToolTip(form != nullptr ? QtClientArea(*form) : QtWidget(Control)));
}

std::vector<std::string> ShownMenuBar(const TVOK_Form& Form) {
  return Captions(QtMainWindow(Form)->menuBar()->actions());
}

std::vector<std::string> ShownDropDown(const TVOK_Form& Form, int Index) {
  const QList<QAction*> items = QtMainWindow(Form)->menuBar()->actions();
  if (Index < 0 || Index >= items.size() || items[Index]->menu() == nullptr) {
    return {};
  }
  return Captions(items[Index]->menu()->actions());
}

std::optional<unsigned> ArmedInterval(const TVOK_Form&, const TVOK_WindowTimer& Timer) {
  const QTimer& timer = *QtTimer(Timer);
  if (!timer.isActive()) {
    return std::nullopt;
  }
  return static_cast<unsigned>(timer.interval());
}

void ClickAsTheUser(TVOK_Control& Control) { QTest::mouseClick(QtWidget(Control), Qt::LeftButton); }

}  // namespace VOK_Tests

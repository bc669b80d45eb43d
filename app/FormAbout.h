// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The About box: the program's picture and title, three credit rows whose link labels
// open their addresses, and a Close button. Created once, hidden, and shown modally
// over the main window by Help > About.

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QSize>
#include <QWidget>

class QEvent;
class QHideEvent;
class QKeyEvent;
class QShowEvent;

// The outer top-left corner that centres a box of outer size BoxFrame over a window whose
// outer geometry is OwnerFrame; each size is halved with the remainder dropped.
QPoint AboutBoxPosition(const QRect& OwnerFrame, const QSize& BoxFrame);

class TFrmAbout : public QDialog {
  Q_OBJECT
public:
  explicit TFrmAbout(QWidget* parent = nullptr);

  // The web address a link label opens: https for the libraries' makers, and the README
  // installed beside the program as a file address.
  static QString ReadmeAddress();

  // Places the box, outer frame and all, centred over Owner's outer frame; if the box's
  // frame turns out other than taken, it is centred again once framed.
  void CentreOver(const QWidget& Owner);
  // The box's outer size: with the frame it has, else with the frame it had when last
  // shown; until a window manager has framed it once, its frame is taken to be as thick
  // as Owner's.
  QSize OuterSize(const QWidget& Owner) const;

  // Components, in the order of the layout; children of the box (or of Panel1).
  QWidget Panel1;
  QLabel Image1;
  QLabel Label1;
  QFrame Bevel1;
  QFrame Bevel2;
  QPushButton CloseButton;
  QLabel Label2;
  QLabel Label3;
  QLabel Label4;
  QLabel Label5;
  QLabel Label6;
  QLabel Label7;

public slots:
  // Ends the modal showing with the cancel result; the box is hidden, not destroyed.
  void CloseButtonClick(QObject* Sender);
  // Opens the address in the clicked link label's tooltip; the box stays open.
  void Label3Click(QObject* Sender);

protected:
  // Esc does nothing (no button cancels); Enter presses the focused button.
  void keyPressEvent(QKeyEvent* event) override;
  // A click on a link label: pressed and released over it with the left button.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void CentreOnceFramed();

  // The frame the window manager gave the shown box, or none.
  QMargins CurrentFrameMargins() const;
  void LearnFrameMargins();

  // Qt lets a dialog's native window go when it hides, and its frame with it: the margins
  // seen while it was shown serve the next showing.
  QMargins FFrameMargins;
  bool FFrameKnown = false;
  // The owner of the showing under way, and whether its placement waits for the frame.
  QPointer<const QWidget> FOwner;
  bool FCentreWhenFramed = false;
};

// The one About box, created hidden by the program entry right after the main window.
extern TFrmAbout* FrmAbout;

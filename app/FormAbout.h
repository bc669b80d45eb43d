#pragma once
// The About box. (Placeholder: filled in by the About-box work.)

#include <QDialog>

class TFrmAbout : public QDialog {
  Q_OBJECT
public:
  explicit TFrmAbout(QWidget* parent = nullptr);
};

// The one About box, created hidden by the program entry right after the main window.
extern TFrmAbout* FrmAbout;

// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// Catches the addresses the About box hands to the desktop, for https and file alike,
// in place of a browser; the handlers are removed again when the recorder goes.

#include <vector>

#include <QObject>
#include <QPoint>
#include <QUrl>

class TFrmAbout;
class TVOK_Form;

namespace VOK_Tests {

class UrlRecorder : public QObject {
  Q_OBJECT
public:
  UrlRecorder();
  ~UrlRecorder() override;

  const std::vector<QUrl>& Urls() const { return FUrls; }
  void Clear() { FUrls.clear(); }

public slots:
  void Open(const QUrl& Url) { FUrls.push_back(Url); }

private:
  std::vector<QUrl> FUrls;
};

// Where a showing of the About box put it: the outer position it came up at, the one it
// settled at once the window manager (if any) had framed it, and the centre over the
// owner that the framed size gives.
struct AboutPlacement {
  bool Visible = false;
  QPoint Requested;
  QPoint Settled;
  QPoint Expected;
};

// Measures the showing under way; called inside the box's modal loop.
AboutPlacement MeasureAboutPlacement(const TFrmAbout& Box, const TVOK_Form& Owner);

}  // namespace VOK_Tests

// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// Catches the addresses the About box hands to the desktop, for https and file alike,
// in place of a browser; the handlers are removed again when the recorder goes.

#include <vector>

#include <QObject>
#include <QUrl>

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

}  // namespace VOK_Tests

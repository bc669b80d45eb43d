#pragma once
// Catches the addresses the About box hands to the desktop, for https and file alike,
// in place of a browser; the handlers are removed again when the recorder goes.

#include <vector>

#include <QObject>
#include <QUrl>

class UrlRecorder : public QObject {
  Q_OBJECT
public:
  UrlRecorder();
  ~UrlRecorder() override;

  const std::vector<QUrl>& Urls() const { return FUrls; }
  void Clear() { FUrls.clear(); }

public slots:
  void Open(const QUrl& url) { FUrls.push_back(url); }

private:
  std::vector<QUrl> FUrls;
};

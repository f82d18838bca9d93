// One running instance of a program per user.
//
// The first instance holds a lock file in the user's runtime folder and
// listens on a local socket; a later instance finds the lock taken, asks the
// first one to show its window, and should exit.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

namespace tavik {

class SingleInstance : public QObject {
  Q_OBJECT

 public:
  // `name` identifies the program (one lock per name and user).
  explicit SingleInstance(const QString& name, QObject* parent = nullptr);
  ~SingleInstance() override;

  // True when this process is the first instance. Otherwise the first
  // instance has been asked to come forward.
  bool IsFirst() const { return first_; }

 signals:
  // Another instance was started and asked this one to show itself.
  void activationRequested();

 private:
  std::unique_ptr<QLockFile> lock_;
  QLocalServer* server_ = nullptr;
  bool first_ = false;
};

}  // namespace tavik

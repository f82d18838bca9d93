#include "guestbridge/app/single_instance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace tavik {

SingleInstance::SingleInstance(const QString& name, QObject* parent) : QObject(parent) {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  // Local socket names may be shared by every user of the machine.
  QString key = name + QLatin1Char('-') + QString::number(qHash(QDir::homePath()), 16);
  lock_ = std::make_unique<QLockFile>(QDir(folder).filePath(key + QStringLiteral(".lock")));
  lock_->setStaleLockTime(0);  // a lock of a crashed instance is detected by its process id
  first_ = lock_->tryLock(0);
  if (!first_) {
    QLocalSocket socket;
    socket.connectToServer(key);
    if (socket.waitForConnected(1000)) {
      socket.write("show");
      socket.waitForBytesWritten(1000);
    }
    return;
  }
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  QLocalServer::removeServer(key);
  if (server_->listen(key)) {
    connect(server_, &QLocalServer::newConnection, this, [this] {
      while (QLocalSocket* socket = server_->nextPendingConnection()) {
        socket->deleteLater();
        emit activationRequested();
      }
    });
  }
}

SingleInstance::~SingleInstance() = default;

}  // namespace tavik

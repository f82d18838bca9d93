// A query window's connection to its server, as the batch engine uses it.
//
// The ODBC implementation drives the real server; tests also script one.
#pragma once

#include <memory>
#include <string>

#include "sqltool/core/session/server_command.h"
#include "sqltool/core/session/server_dialect.h"
#include "sqltool/core/session/server_record.h"

namespace lunvar {

// Used from one thread at a time: the window's thread while idle, the run's
// thread while a run is under way.
class ServerSession {
 public:
  virtual ~ServerSession() = default;

  // The statement texts this server understands.
  virtual const ServerDialect& dialect() const = 0;

  virtual bool IsOpen() const = 0;
  virtual void Close() = 0;
  // Opens the connection again with the connection string it was made with.
  virtual CallOutcome Reopen() = 0;

  // Runs a statement whose results are of no interest.
  virtual CallOutcome ExecuteNoRecords(const std::string& sql) = 0;
  // A new command on this connection for one run.
  virtual std::unique_ptr<ServerCommand> NewCommand() = 0;

  // The connection's current database ("" when closed or unknown).
  virtual std::string CurrentDatabase() = 0;
};

}  // namespace lunvar

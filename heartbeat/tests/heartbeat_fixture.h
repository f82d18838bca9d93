// A hotel database with the CSYSJD table, and a host folder whose
// KORVAN.udl points at it.
#pragma once

#include <string>

#include "common/db/connection.h"
#include "common/db/testing/test_databases.h"

namespace pendri::testing {

inline void CreateHeartbeatTable(korvan::db::Connection& connection, bool with_name_column = true) {
  const bool pg = connection.dialect() == korvan::db::Dialect::kPostgreSql;
  std::string sql = std::string("create table CSYSJD (") +
                    (pg ? "id serial primary key" : "id integer primary key autoincrement") + ", CSJDSJ " +
                    (pg ? "timestamp(3)" : "datetime") + (with_name_column ? ", CSJIQM varchar(50)" : "") +
                    ", CSBZ varchar(10) default 'x')";
  connection.Execute(sql);
}

}  // namespace pendri::testing

// Opening and closing info.inf, and the calls of the serial-port era that a
// USB reader no longer needs.
#include "icreader/context.h"
#include "icreader/include/ostrel.h"
#include "icreader/templates/card_tables.h"

int32_t KORVAN_STDCALL gen_FileOpen(void) {
  ostrel::InfoFile& info = ostrel::Context().info;
  if (!info.Open()) return 1;
  const std::optional<std::string> text = info.Contents();
  return text && ostrel::LoadCardTables(*text) ? 0 : 1;
}

void KORVAN_STDCALL gen_FileClose(void) { ostrel::Context().info.Close(); }

int32_t KORVAN_STDCALL gen_Open(int32_t /*port*/, int32_t /*baud*/) { return 0; }

void KORVAN_STDCALL gen_Close(void) {}

int32_t KORVAN_STDCALL gen_SetConnectType(int32_t /*value*/) { return 0; }
int32_t KORVAN_STDCALL gen_SetProtocol(int32_t /*value*/) { return 0; }
int32_t KORVAN_STDCALL chk_baud(int32_t /*value*/) { return 0; }

uint8_t KORVAN_STDCALL gen_GetStatus(void) { return static_cast<uint8_t>(g_Status); }

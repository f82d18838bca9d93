// The library's exported variables. Hosts read and write them directly.
#include "icreader/include/ostrel.h"

int32_t g_Status = 0;
uint8_t g_SendNr = 0;
int32_t g_IPnumber = 1;

char g_szCardType[100][50] = {};
char g_szCardAB[100][50] = {};
char g_szCardName[100][50] = {};
int32_t g_nAllCard = 0;
int32_t g_nAllCardType = 0;
char g_szCurCardName[51] = {};
uint8_t g_Init = 0;
char g_DesIP[32] = {};
char g_SourceIP[32] = {};
int32_t g_RecNr = 0;

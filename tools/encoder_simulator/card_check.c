/* keslo_card_check: finds the encoder, issues a guest key card for room
 * 0102 00501 (building 2, floor 3, room 5, sub-address 1) from block 4 under
 * the transport key, then reads its header back and prints it.
 *
 * usage: keslo_card_check [LIMIT]   (ports 1 to LIMIT - 1 are searched;
 * default 9). Exit status 0 when every step succeeded. */
#include <stdio.h>
#include <stdlib.h>

#include "lockcard/include/keslo.h"

int main(int argc, char** argv) {
  const int32_t limit = argc > 1 ? (int32_t)atoi(argv[1]) : 9;
  char version[11] = "";
  const int32_t port = LinkEncoder(limit, 0, 0, 1, 0, 0, 0, version, 0, 0);
  if (port < 0) {
    fprintf(stderr, "no encoder found on ports 1 to %d\n", (int)limit - 1);
    return 1;
  }
  printf("encoder on COM%d, version %s\n", (int)port, version);

  const int32_t issued = KeyCard(port, 1001, 4, 0, "FFFFFFFFFFFF", "00A5", 0, "123456", "01020300501", "", "",
                                 "26-12-31", "12:00:00", 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0);
  printf("KeyCard: %d\n", (int)issued);
  if (issued != 0) return 1;

  uint32_t card_number = 0;
  int32_t level = 0;
  char hotel[9] = "";
  char date[9] = "";
  const int32_t read = ReadMessage(port, 4, 0, &card_number, 0, &level, "FFFFFFFFFFFF", hotel, 0, date);
  printf("ReadMessage: %d\n", (int)read);
  if (read != 0) return 1;
  printf("card %u, level %d, hotel %s, valid until %s\n", (unsigned)card_number, (int)level, hotel, date);
  return 0;
}

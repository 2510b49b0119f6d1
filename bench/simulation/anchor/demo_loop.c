/* The demo's strategy hand-written in C: one chip on 17 and one on the second dozen each game,
 * a random number from a small generator, both stakes settled, the hits counted and the lowest
 * bank kept. Prints the games a second. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static uint64_t state = 88172645463325252ull;

static unsigned draw(void) {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return (unsigned)(((state >> 32) * 37u) >> 32);
}

int main(int argc, char** argv) {
  const long games = argc > 1 ? atol(argv[1]) : 200000000L;
  struct timespec start, end;
  long long bank = 1000000000, lowest = bank;
  long hits17 = 0, hits_dozen = 0;
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (long i = 0; i < games; ++i) {
    bank -= 2;
    const unsigned number = draw();
    if (number == 17) {
      bank += 36;
      ++hits17;
    }
    if (number > 12 && number <= 24) {
      bank += 3;
      ++hits_dozen;
    }
    if (bank < lowest) lowest = bank;
  }
  clock_gettime(CLOCK_MONOTONIC, &end);
  const double seconds = (end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) / 1e9;
  /* The results are printed to standard error so that the loop is not optimised away. */
  fprintf(stderr, "%lld %lld %ld %ld\n", bank, lowest, hits17, hits_dozen);
  printf("%.0f\n", games / seconds);
  return 0;
}

"""The demo's strategy as a user would write it by hand in plain Python: one chip on 17 and one
on the second dozen each game, a random number, both stakes settled, the hits counted and the
lowest bank kept. Prints the games a second."""
import random
import sys
import time


def play(games, bank):
    draw = random.randrange
    lowest = bank
    hits17 = hits_dozen = 0
    for _ in range(games):
        bank -= 2
        number = draw(37)
        if number == 17:
            bank += 36
            hits17 += 1
        if 12 < number <= 24:
            bank += 3
            hits_dozen += 1
        if bank < lowest:
            lowest = bank
    return bank, lowest, hits17, hits_dozen


def main():
    games = int(sys.argv[1]) if len(sys.argv) > 1 else 2_000_000
    random.seed(1)
    start = time.perf_counter()
    play(games, 1_000_000_000)
    seconds = time.perf_counter() - start
    print(f"{games / seconds:.0f}")


main()

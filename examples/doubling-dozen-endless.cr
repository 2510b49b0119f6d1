// Doubling on the first dozen without an end, for the simulation (velmor_prog --simulate):
// start with one chip, double the stake after each loss, go back to one chip after a win or
// when the stake would pass 8. On a real table it plays until Stop.
// The balance counts in chips: a win brings twice the stake, a loss costs the stake.
VAR feld
VAR einsatz
VAR ergebnis
VAR gewonnen
VAR saldo
VAR spiele
VAR treffer
INIT einsatz
INIT ergebnis
INIT treffer
INIT saldo
BEGIN
feld = 40
IF spiele = 0 THEN
einsatz = 1
END
// one chip per SETZEN: place as many as the stake asks for
SETZEN feld
IF einsatz > 1 THEN
SETZEN feld
END
IF einsatz > 2 THEN
SETZEN feld
SETZEN feld
END
IF einsatz > 4 THEN
SETZEN feld
SETZEN feld
SETZEN feld
SETZEN feld
END
PRINT einsatz
DREHEN
ABFRAGEN ergebnis
INC spiele
// the first dozen is 1 to 12; zero and "nothing read" (255) lose
gewonnen = 0
IF ergebnis < 13 THEN
gewonnen = 1
END
IF ergebnis < 1 THEN
gewonnen = 0
END
IF gewonnen = 1 THEN
INC treffer
saldo + einsatz
saldo + einsatz
einsatz = 1
END
IF gewonnen = 0 THEN
saldo - einsatz
einsatz + einsatz
END
IF einsatz > 8 THEN
einsatz = 1
END
PRINT ergebnis
PRINT treffer
PRINT saldo

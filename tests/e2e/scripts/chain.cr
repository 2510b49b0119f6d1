// Three games; each bets the number read in the game before (the first bets on 0), and a last
// bet on the third number read.
VAR ziel
VAR ergebnis
VAR spiele
INIT ergebnis
INIT spiele
BEGIN
SETZEN ziel
DREHEN
ABFRAGEN ergebnis
ziel = ergebnis
INC spiele
PRINT ergebnis
PRINT spiele
IF spiele = 3 THEN
SETZEN ziel
FIN
END

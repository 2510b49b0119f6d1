// Flat betting: one chip on 17 in every game, four games.
// Shows the games played, the hits and the last number read.
VAR zahl
VAR ergebnis
VAR spiele
VAR treffer
INIT spiele
INIT treffer
INIT ergebnis
BEGIN
zahl = 17
SETZEN zahl
DREHEN
ABFRAGEN ergebnis
INC spiele
IF ergebnis = zahl THEN
INC treffer
END
PRINT spiele
PRINT treffer
PRINT ergebnis
IF spiele = 4 THEN
FIN
END

// Follow the last winning number: each game bets one chip on the number that came up in the
// game before (the first game bets on 0). A reading of 255 (nothing lit) keeps the old number.
VAR ziel
VAR ergebnis
VAR spiele
VAR treffer
INIT ziel
INIT ergebnis
INIT treffer
BEGIN
SETZEN ziel
DREHEN
ABFRAGEN ergebnis
INC spiele
IF ergebnis = ziel THEN
INC treffer
END
IF ergebnis < 37 THEN
ziel = ergebnis
END
PRINT ziel
PRINT ergebnis
PRINT treffer
IF spiele = 4 THEN
FIN
END

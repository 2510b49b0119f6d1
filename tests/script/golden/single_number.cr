// Bet on 17 every game, count the games and the hits, stop after three games
VAR feld
VAR zahl
VAR spiele
VAR treffer
INIT spiele
INIT treffer
BEGIN
feld = 17
SETZEN feld
DREHEN
ABFRAGEN zahl
INC spiele
IF zahl = feld THEN
INC treffer
END
PRINT spiele
PRINT treffer
IF spiele > 2 THEN
FIN
END

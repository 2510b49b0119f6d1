// The demo: four games, each with one chip on 17 and one on the second dozen (13 to 24).
// Counts the hits of each bet and shows them with the last number read.
VAR zahl
VAR dutzend
VAR ergebnis
VAR spiele
VAR treffer17
VAR trefferd2
INIT spiele
INIT ergebnis
INIT treffer17
INIT trefferd2
BEGIN
zahl = 17
dutzend = 41
SETZEN zahl
SETZEN dutzend
DREHEN
ABFRAGEN ergebnis
INC spiele
IF ergebnis = zahl THEN
INC treffer17
END
IF ergebnis > 12 THEN
INC trefferd2
END
IF ergebnis > 24 THEN
DEC trefferd2
END
PRINT spiele
PRINT ergebnis
PRINT treffer17
PRINT trefferd2
IF spiele = 4 THEN
FIN
END

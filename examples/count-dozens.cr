// Count how often each dozen comes up: one chip on each of the three dozens per game, and a
// counter per dozen in the indexed variables dutzend1 .. dutzend3 (dutzend0 counts the zero).
// An index is written as text ($dutzend,2), so each dozen gets its own IF block.
VAR $dutzend 0 3
VAR feld
VAR d
VAR ergebnis
VAR unlesbar
VAR spiele
INIT $dutzend 0 3
INIT unlesbar
INIT spiele
BEGIN
feld = 40
SETZEN feld
feld + 1
SETZEN feld
feld + 1
SETZEN feld
DREHEN
ABFRAGEN ergebnis
INC spiele
d = 0
IF ergebnis > 0 THEN
d = 1
END
IF ergebnis > 12 THEN
d = 2
END
IF ergebnis > 24 THEN
d = 3
END
IF ergebnis > 36 THEN
d = 9
INC unlesbar
END
IF d = 0 THEN
INC $dutzend,0
END
IF d = 1 THEN
INC $dutzend,1
END
IF d = 2 THEN
INC $dutzend,2
END
IF d = 3 THEN
INC $dutzend,3
END
PRINT $dutzend,0
PRINT $dutzend,1
PRINT $dutzend,2
PRINT $dutzend,3
PRINT unlesbar
PRINT spiele
IF spiele = 6 THEN
FIN
END

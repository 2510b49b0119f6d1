// One spin, one reading, and a bet on the number read.
VAR e
BEGIN
DREHEN
ABFRAGEN e
SETZEN e
FIN

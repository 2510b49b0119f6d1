// Six RANDOM bets, then one bet on each target 0 .. 42, then values that round or fall outside.
VAR z
VAR n
VAR feld
BEGIN
IF n < 6 THEN
RANDOM z
SETZEN z
END
IF n > 5 THEN
SETZEN feld
feld + 1
END
INC n
IF n = 49 THEN
z = 2.5
SETZEN z
z = 3.5
SETZEN z
z = 65543
SETZEN z
z = 43
SETZEN z
FIN
END

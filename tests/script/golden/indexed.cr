VAR $zahl 1 3
VAR i
VAR r
VAR zähler
INIT $zahl 1 3
INIT r
init Zähler
BEGIN
RANDOM r
$zahl,1 = r
$zahl,2 + 2.5
zahl3 - 0.125
INC ZäHLER
PRINT $zahl,1
PRINT zahl2
PRINT $ZAHL,3
PRINT r
INC i
IF i = 2 THEN // second pass ends it
FIN
END

VAR x
VAR n
INIT n
BEGIN
x = 3
IF x >= 3 THEN
INC n
END
IF x = 5
INC n
END
IF x > 3 THEN
  INC n
  IF x = 3 THEN
    INC n
  END
  INC n
END
PRINT n
FIN

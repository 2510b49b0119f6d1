<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>velmor::ProgramStart</name>
    <message>
        <source>Copyright (c) 2026 The Velmor developers. MIT-Lizenz; die Lizenzen der Bibliotheken stehen in THIRD-PARTY-NOTICES.</source>
        <translation>Copyright (c) 2026 The Velmor developers. MIT licence; the licences of the libraries are in THIRD-PARTY-NOTICES.</translation>
    </message>
    <message>
        <source>Aufruf: %1</source>
        <translation>Usage: %1</translation>
    </message>
    <message>
        <source>Dateien: %1</source>
        <translation>Files: %1</translation>
    </message>
    <message>
        <source>Einstellungen: %1</source>
        <translation>Settings: %1</translation>
    </message>
</context>
<context>
    <name>velmor::SettingsStore</name>
    <message>
        <source>%1 (eine Datei je Wert)</source>
        <translation>%1 (one file per value)</translation>
    </message>
    <message>
        <source>Registry-Schlüssel HKEY_CURRENT_USER\Software\velmor2</source>
        <translation>registry key HKEY_CURRENT_USER\Software\velmor2</translation>
    </message>
</context>
<context>
    <name>velmor::StopCommand</name>
    <message>
        <source>%1: --stop steht allein.
Usage: %1 --stop
</source>
        <translation>%1: --stop stands alone.
Usage: %1 --stop
</translation>
    </message>
    <message>
        <source>%1: gestoppt: %2, %3.
</source>
        <translation>%1: stopped: %2, %3.
</translation>
    </message>
    <message>
        <source>%1 Skript</source>
        <translation>%1 script</translation>
    </message>
    <message>
        <source>%1 Skripte</source>
        <translation>%1 scripts</translation>
    </message>
    <message>
        <source>%1 Abtastung</source>
        <translation>%1 scan</translation>
    </message>
    <message>
        <source>%1 Abtastungen</source>
        <translation>%1 scans</translation>
    </message>
    <message>
        <source>%1 Programm antwortet nicht.</source>
        <translation>%1 program does not answer.</translation>
    </message>
    <message>
        <source>%1 Programme antworten nicht.</source>
        <translation>%1 programs do not answer.</translation>
    </message>
    <message>
        <source>%1: nicht erreichbar: %2; ob dort ein Skript oder eine Abtastung läuft, ist unbekannt.
</source>
        <translation>%1: not reachable: %2; whether a script or a scan is running there is unknown.
</translation>
    </message>
    <message>
        <source>%1: nichts zu stoppen: es läuft weder ein Skript noch eine Abtastung.
</source>
        <translation>%1: nothing to stop: no script and no scan is running.
</translation>
    </message>
</context>
<context>
    <name>velmor::WheelColour</name>
    <message>
        <source>grün</source>
        <translation>green</translation>
    </message>
    <message>
        <source>rot</source>
        <translation>red</translation>
    </message>
    <message>
        <source>schwarz</source>
        <translation>black</translation>
    </message>
</context>
<context>
    <name>velmor::platform::HotKey</name>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Strg+Alt+S</source>
        <translation>Ctrl+Alt+S</translation>
    </message>
</context>
<context>
    <name>velmor::platform::StopInbox</name>
    <message>
        <source>Stopp-Aufrufe (--stop) erreichen dieses Programm nicht: %1</source>
        <translation>Stop calls (--stop) cannot reach this program: %1</translation>
    </message>
    <message>
        <source>--stop gibt es unter Windows nicht: dort wirkt die Stopptaste in jedem Fenster.</source>
        <translation>There is no --stop on Windows: the stop key works there in every window.</translation>
    </message>
</context>
<context>
    <name>velmor::reader::ReaderWindow</name>
    <message>
        <source>Zahl erkennung</source>
        <translation>Number reader</translation>
    </message>
    <message>
        <source>Ergebnis:</source>
        <translation>Result:</translation>
    </message>
    <message>
        <source>Abtast ergebnis:</source>
        <translation>Probe result:</translation>
    </message>
</context>
<context>
    <name>velmor::reader::ScanDriver</name>
    <message>
        <source>Stopptaste</source>
        <translation>Stop key</translation>
    </message>
</context>
<context>
    <name>velmor::reader::TextScan</name>
    <message>
        <source>Texterkennung fehlt: %1</source>
        <translation>No text recognition: %1</translation>
    </message>
    <message>
        <source>nicht zweimal gleich gelesen</source>
        <translation>not read the same twice in a row</translation>
    </message>
    <message>
        <source>kein Ergebnis: %1</source>
        <translation>no result: %1</translation>
    </message>
</context>
<context>
    <name>velmor::reader::main</name>
    <message>
        <source>tamrix: Das Fenster lässt sich nicht laden: %1
</source>
        <translation>tamrix: cannot load the window: %1
</translation>
    </message>
    <message>
        <source>der Leser: findet die leuchtende Zahl am Tisch oder liest die Zahl, die der Tisch in sein Ergebnisfeld schreibt (readmode &quot;text&quot;), und veröffentlicht sie</source>
        <translation>the number reader: finds the lit number on the table, or reads the number the table writes in its result box (readmode &quot;text&quot;), and publishes it</translation>
    </message>
    <message>
        <source>tamrix [hidden] [--box-at-spin HEX] [--box-changed]
          (hidden: von velmor_prog gestartet, ohne Fenster, endet nach dem
           Veröffentlichen; die anderen beiden: was velmor_prog beim Klick
           auf Drehen und in der Pause im Ergebnisfeld sah)
        tamrix --stop   (stoppt jedes laufende Skript und jede Abtastung
                         dieses Benutzers wie die Stopptaste; für eine
                         Tastenbelegung des Desktops)</source>
        <translation>tamrix [hidden] [--box-at-spin HEX] [--box-changed]
         (hidden: started by velmor_prog, no window, ends once published; the other two:
          what velmor_prog saw in the result box at its spin click and during the pause)
       tamrix --stop   (stops every running script and reader scan of this user as the
                        stop key does; for a desktop&apos;s own key binding)</translation>
    </message>
    <message>
        <source>screenshot/log.txt und screenshot/NNNN.jpg im aktuellen Ordner; zum Lesen der geschriebenen Zahl die Sprachdaten %1</source>
        <translation>screenshot/log.txt and screenshot/NNNN.jpg in the current folder; for the text way the language data %1</translation>
    </message>
</context>
<context>
    <name>velmor::runner::AboutBox</name>
    <message>
        <source>Info über Velmor</source>
        <translation>About Velmor</translation>
    </message>
    <message>
        <source>Velmor %1

Copyright (c) 2026 The Velmor developers
Veröffentlicht unter der MIT-Lizenz.

Mitgeliefert werden Qt (LGPL-3.0), libjpeg-turbo, die Laufzeit von MinGW-w64 und GCC, Tesseract und Leptonica, jeweils unter ihrer eigenen Lizenz: siehe Lizenzhinweise.</source>
        <translation>Velmor %1

Copyright (c) 2026 The Velmor developers
Released under the MIT licence.

Shipped with Qt (LGPL-3.0), libjpeg-turbo, the run time of MinGW-w64 and GCC, Tesseract and Leptonica, each under its own licence: see Licence notices.</translation>
    </message>
    <message>
        <source>&amp;Lizenzhinweise ...</source>
        <translation>&amp;Licence notices ...</translation>
    </message>
    <message>
        <source>Lizenzhinweise</source>
        <translation>Licence notices</translation>
    </message>
</context>
<context>
    <name>velmor::runner::HeadlessCommands</name>
    <message>
        <source>das Skriptprogramm: bearbeitet, lädt, speichert und startet Skripte zum Setzen</source>
        <translation>the script runner: edits, loads, saves and runs betting scripts</translation>
    </message>
    <message>
        <source>velmor_prog [SKRIPT.cr]   (das Skript wird beim Start geladen)
        velmor_prog --simulate SKRIPT.cr [--games G] [--sessions S] [--bank B] [--seed N]
                    [--numbers DATEI | --log VON..BIS] [--csv DATEI]
          (spielt das Skript an einem simulierten Tisch und gibt seine Kennzahlen aus;
           braucht keinen Bildschirm)
        velmor_prog --stop
          (stoppt jedes laufende Skript und jede Abtastung dieses Benutzers wie die
           Stopptaste; für eine Tastenbelegung des Desktops)</source>
        <translation>velmor_prog [SCRIPT.cr]   (the script is loaded at the start)
       velmor_prog --simulate SCRIPT.cr [--games G] [--sessions S] [--bank B] [--seed N]
                   [--numbers FILE | --log FROM..TO] [--csv FILE]
         (plays the script on a simulated table and prints its figures; no display needed)
       velmor_prog --stop
         (stops every running script and reader scan of this user as the stop key does;
          for a desktop&apos;s own key binding)</translation>
    </message>
    <message>
        <source>das Spielprotokoll (Protokoll &gt; Spiele aufzeichnen), eine Datei am Tag: %1</source>
        <translation>the game log (Log &gt; Record games), one file a day: %1</translation>
    </message>
</context>
<context>
    <name>velmor::runner::InfoMenu</name>
    <message>
        <source>&amp;Info</source>
        <translation>&amp;Info</translation>
    </message>
    <message>
        <source>Ü&amp;ber Velmor ...</source>
        <translation>&amp;About Velmor ...</translation>
    </message>
</context>
<context>
    <name>velmor::runner::PlayControls</name>
    <message>
        <source>Pr&amp;otokoll</source>
        <translation>&amp;Log</translation>
    </message>
    <message>
        <source>Spiele &amp;aufzeichnen</source>
        <translation>&amp;Record games</translation>
    </message>
    <message>
        <source>&amp;Verlauf ...</source>
        <translation>&amp;History ...</translation>
    </message>
    <message>
        <source>Si&amp;mulation ...</source>
        <translation>Si&amp;mulation ...</translation>
    </message>
</context>
<context>
    <name>velmor::runner::ReadingNotice</name>
    <message>
        <source>Spiel %1: der Leser fand keine Zahl (255), %2 von %3 Spielen ohne Zahl.</source>
        <translation>Game %1: the reader found no number (255), %2 of %3 games without a number.</translation>
    </message>
</context>
<context>
    <name>velmor::runner::RunnerWindow</name>
    <message>
        <source>CR|*.cr|Alles|*.*</source>
        <translation>CR|*.cr|All|*.*</translation>
    </message>
    <message>
        <source>Speichern unter ...</source>
        <translation>Save as ...</translation>
    </message>
    <message>
        <source>&amp;Datei</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Laden</source>
        <translation>&amp;Load</translation>
    </message>
    <message>
        <source>&amp;Speichern</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Sp&amp;eichern unter ...</source>
        <translation>Save &amp;as ...</translation>
    </message>
    <message>
        <source>B&amp;eenden</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Weiter</source>
        <translation>&amp;Continue</translation>
    </message>
    <message>
        <source>Run Zeile</source>
        <translation>Run line</translation>
    </message>
    <message>
        <source>Durchlauf beenden</source>
        <translation>End scan early</translation>
    </message>
    <message>
        <source>Ausgabe:</source>
        <translation>Output:</translation>
    </message>
    <message>
        <source>Run Zeile: die Zeile, die zuletzt lief, gezählt ab 0 (die erste Zeile ist 0). Der Rand des Editors zählt ab 1 und hebt die Zeile hervor, die als Nächstes läuft: nach einem gewöhnlichen Schritt trägt sie dort die Nummer Run Zeile + 2.</source>
        <translation>Run line: the line that ran last, counted from 0 (the first line is 0). The editor&apos;s margin counts from 1 and highlights the line that runs next: after an ordinary step it shows the number Run line + 2 there.</translation>
    </message>
    <message>
        <source>Zeilennummern ab 1. Hervorgehoben: die Zeile, die als Nächstes läuft (Run Zeile zählt ab 0 und nennt die Zeile, die zuletzt lief).</source>
        <translation>Line numbers from 1. Highlighted: the line that runs next (Run line counts from 0 and names the line that ran last).</translation>
    </message>
    <message>
        <source>Zeilen:</source>
        <translation>Lines:</translation>
    </message>
    <message>
        <source>(Max 100 Zeilen)</source>
        <translation>(Max 100 lines)</translation>
    </message>
    <message>
        <source> - Name -</source>
        <translation> - Name -</translation>
    </message>
    <message>
        <source> - Wert -</source>
        <translation> - Value -</translation>
    </message>
</context>
<context>
    <name>velmor::runner::StopKeyControl</name>
    <message>
        <source>Stopptaste: %1</source>
        <translation>Stop key: %1</translation>
    </message>
    <message>
        <source>keine</source>
        <translation>none</translation>
    </message>
    <message>
        <source> und </source>
        <translation> and </translation>
    </message>
    <message>
        <source>%1 ist von einem anderen Programm belegt: Stopptaste ist %2</source>
        <translation>%1 is taken by another program: the stop key is %2</translation>
    </message>
    <message>
        <source>Keine Stopptaste: %1 sind von anderen Programmen belegt</source>
        <translation>No stop key: %1 are taken by other programs</translation>
    </message>
</context>
<context>
    <name>velmor::runner::gamelog::GameLogFile</name>
    <message>
        <source>Spielprotokoll nicht geschrieben: %1: %2</source>
        <translation>Game log not written: %1: %2</translation>
    </message>
    <message>
        <source>Ordner kann nicht angelegt werden</source>
        <translation>cannot create the folder</translation>
    </message>
    <message>
        <source>nur %1 von %2 Bytes geschrieben</source>
        <translation>only %1 of %2 bytes written</translation>
    </message>
</context>
<context>
    <name>velmor::runner::gamelog::HistoryWindow</name>
    <message>
        <source>keine</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Treffer</source>
        <translation>hit</translation>
    </message>
    <message>
        <source>verloren</source>
        <translation>lost</translation>
    </message>
    <message>
        <source>Verlauf</source>
        <translation>History</translation>
    </message>
    <message>
        <source>Heute</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>7 Tage</source>
        <translation>7 days</translation>
    </message>
    <message>
        <source>30 Tage</source>
        <translation>30 days</translation>
    </message>
    <message>
        <source>Alle</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Zeit</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Einsätze</source>
        <translation>Bets</translation>
    </message>
    <message>
        <source>Zahl</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Ergebnis</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Zeitraum:</source>
        <translation>Period:</translation>
    </message>
    <message>
        <source>Protokoll wird gelesen ...</source>
        <translation>Reading the game log ...</translation>
    </message>
    <message>
        <source>%1 Spiele, %2 mit Zahl</source>
        <translation>%1 games, %2 with a number</translation>
    </message>
    <message>
        <source>; %1 beschädigte Zeilen übersprungen</source>
        <translation>; %1 damaged lines skipped</translation>
    </message>
</context>
<context>
    <name>velmor::runner::gamelog::NumberChart</name>
    <message>
        <source>Rot</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Schwarz</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>K1</source>
        <translation>C1</translation>
    </message>
    <message>
        <source>K2</source>
        <translation>C2</translation>
    </message>
    <message>
        <source>K3</source>
        <translation>C3</translation>
    </message>
</context>
<context>
    <name>velmor::runner::simulation::BankChart</name>
    <message>
        <source>Noch keine Simulation</source>
        <translation>No simulation yet</translation>
    </message>
    <message>
        <source>Tiefster Stand %1 nach Spiel %2</source>
        <translation>Lowest %1 after game %2</translation>
    </message>
    <message>
        <source>Bank: %1 bis %2, %3 Spiele</source>
        <translation>Bank: %1 to %2, %3 games</translation>
    </message>
</context>
<context>
    <name>velmor::runner::simulation::FinalBankHistogram</name>
    <message>
        <source>Endstand über %1 Sitzungen</source>
        <translation>Final bank over %1 sessions</translation>
    </message>
</context>
<context>
    <name>velmor::runner::simulation::LogNumbers</name>
    <message>
        <source>Im Spielprotokoll von %1 bis %2 stehen keine Zahlen.</source>
        <translation>The game log from %1 to %2 holds no numbers.</translation>
    </message>
</context>
<context>
    <name>velmor::runner::simulation::NumberFile</name>
    <message>
        <source>Zeile %1: &quot;%2&quot; ist keine Zahl von 0 bis 36.</source>
        <translation>Line %1: &quot;%2&quot; is not a number from 0 to 36.</translation>
    </message>
    <message>
        <source>Keine Zahlen gefunden.</source>
        <translation>No numbers found.</translation>
    </message>
    <message>
        <source>%1 ist ein Ordner, keine Datei.</source>
        <translation>%1 is a folder, not a file.</translation>
    </message>
    <message>
        <source>Die Datei %1 kann nicht gelesen werden.</source>
        <translation>The file %1 cannot be read.</translation>
    </message>
    <message>
        <source>Die Datei %1 ist zu groß: höchstens %2 MB.</source>
        <translation>The file %1 is too large: %2 MB at most.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>velmor::runner::simulation::RowStream</name>
    <message>
        <source>Die Zeilen der Sitzung %1 konnten nicht geschrieben werden.</source>
        <translation>The rows of session %1 could not be written.</translation>
    </message>
    <message>
        <source>Die Datei %1 kann nicht geschrieben werden.</source>
        <translation>The file %1 cannot be written.</translation>
    </message>
</context>
<context>
    <name>velmor::runner::simulation::SimulationCommand</name>
    <message>
        <source>%1 braucht eine ganze Zahl, nicht &quot;%2&quot;.</source>
        <translation>%1 needs a whole number, not &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>%1 braucht eine ganze Zahl größer als 0, nicht &quot;%2&quot;.</source>
        <translation>%1 needs a whole number above 0, not &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>%1 geht von 0 bis %2.</source>
        <translation>%1 goes from 0 to %2.</translation>
    </message>
    <message>
        <source>%1 darf höchstens %2 sein.</source>
        <translation>%1 may be at most %2.</translation>
    </message>
    <message>
        <source>%1 braucht einen Dateinamen.</source>
        <translation>%1 needs a file name.</translation>
    </message>
    <message>
        <source>--log braucht Tage wie 2026-12-01..2026-12-14.</source>
        <translation>--log needs days like 2026-12-01..2026-12-14.</translation>
    </message>
    <message>
        <source>--log braucht VON..BIS, z. B. 2026-12-01..2026-12-14.</source>
        <translation>--log needs FROM..TO, for example 2026-12-01..2026-12-14.</translation>
    </message>
    <message>
        <source>%1 braucht einen Wert.</source>
        <translation>%1 needs a value.</translation>
    </message>
    <message>
        <source>Unbekannte Angabe &quot;%1&quot;.</source>
        <translation>Unknown option &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>--numbers und --log schließen sich aus.</source>
        <translation>--numbers and --log exclude each other.</translation>
    </message>
    <message>
        <source>Die Datei %1 kann nicht geschrieben werden.</source>
        <translation>The file %1 cannot be written.</translation>
    </message>
    <message>
        <source>Aufruf: velmor_prog --simulate SKRIPT [--games G] [--sessions S] [--bank B] [--seed N] [--numbers DATEI | --log VON..BIS] [--csv DATEI]
</source>
        <translation>Usage: velmor_prog --simulate SCRIPT [--games G] [--sessions S] [--bank B] [--seed N] [--numbers FILE | --log FROM..TO] [--csv FILE]
</translation>
    </message>
</context>
<context>
    <name>velmor::runner::simulation::SimulationDialog</name>
    <message>
        <source>Simulation</source>
        <translation>Simulation</translation>
    </message>
    <message>
        <source>Kessel (zufällig, mit Startwert)</source>
        <translation>Wheel (random, with seed)</translation>
    </message>
    <message>
        <source>Zahlen aus Datei</source>
        <translation>Numbers from a file</translation>
    </message>
    <message>
        <source>Zahlen aus Spielprotokoll</source>
        <translation>Numbers from the game log</translation>
    </message>
    <message>
        <source>Jedes Spiel behalten (zum Speichern)</source>
        <translation>Keep every game (to save them)</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>S&amp;peichern ...</source>
        <translation>Sa&amp;ve ...</translation>
    </message>
    <message>
        <source>Kennzahl</source>
        <translation>Figure</translation>
    </message>
    <message>
        <source>Wert</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Spiele je Sitzung</source>
        <translation>Games per session</translation>
    </message>
    <message>
        <source>Sitzungen</source>
        <translation>Sessions</translation>
    </message>
    <message>
        <source>Startkapital (Stücke)</source>
        <translation>Starting bank (units)</translation>
    </message>
    <message>
        <source>Startwert</source>
        <translation>Seed</translation>
    </message>
    <message>
        <source>Zahlen</source>
        <translation>Numbers</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>bis</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Tage</source>
        <translation>Days</translation>
    </message>
    <message>
        <source>Spiele speichern</source>
        <translation>Save games</translation>
    </message>
    <message>
        <source>Zahlen laden</source>
        <translation>Load numbers</translation>
    </message>
    <message>
        <source>Läuft ...</source>
        <translation>Running ...</translation>
    </message>
    <message>
        <source>Abgebrochen.</source>
        <translation>Cancelled.</translation>
    </message>
    <message>
        <source>Fertig.</source>
        <translation>Done.</translation>
    </message>
    <message>
        <source>Das Skript dreht nicht: %1 Schritte ohne DREHEN.</source>
        <translation>The script does not spin: %1 steps without DREHEN.</translation>
    </message>
    <message>
        <source>Keine Spiele zum Speichern: &quot;Jedes Spiel behalten&quot; wählen.</source>
        <translation>No games to save: choose &quot;Keep every game&quot;.</translation>
    </message>
    <message>
        <source>Die Datei %1 kann nicht geschrieben werden.</source>
        <translation>The file %1 cannot be written.</translation>
    </message>
    <message>
        <source>Gespeichert: %1</source>
        <translation>Saved: %1</translation>
    </message>
</context>
<context>
    <name>velmor::script::messages</name>
    <message>
        <source>Variable schon vorhanden. &quot;%1&quot;</source>
        <translation>Variable already exists. &quot;%1&quot;</translation>
    </message>
    <message>
        <source>&quot;end&quot; fehlt.</source>
        <translation>&quot;end&quot; missing.</translation>
    </message>
    <message>
        <source>&quot;end&quot; zuviel.</source>
        <translation>One &quot;end&quot; too many.</translation>
    </message>
    <message>
        <source>Variable &quot;%1&quot; nicht vorhanden.  Zeile %2</source>
        <translation>Variable &quot;%1&quot; not declared.  Line %2</translation>
    </message>
    <message>
        <source>Ausgabefeld &quot;%1&quot; nicht vorhanden.  Zeile %2</source>
        <translation>Output field &quot;%1&quot; not declared.  Line %2</translation>
    </message>
    <message>
        <source>Wert &quot;%1&quot; nicht vorhanden.  Zeile %2</source>
        <translation>Value &quot;%1&quot; not declared.  Line %2</translation>
    </message>
    <message>
        <source>Name fehlt nach &quot;%1&quot;.  Zeile %2</source>
        <translation>Name missing after &quot;%1&quot;.  Line %2</translation>
    </message>
    <message>
        <source>Variable fehlt nach &quot;%1&quot;.  Zeile %2</source>
        <translation>Variable missing after &quot;%1&quot;.  Line %2</translation>
    </message>
    <message>
        <source>Ausgabefeld fehlt nach &quot;%1&quot;.  Zeile %2</source>
        <translation>Output field missing after &quot;%1&quot;.  Line %2</translation>
    </message>
    <message>
        <source>Wert fehlt nach &quot;%1&quot;.  Zeile %2</source>
        <translation>Value missing after &quot;%1&quot;.  Line %2</translation>
    </message>
    <message>
        <source>Kein Platz mehr für Variable &quot;%1&quot;.  Zeile %2</source>
        <translation>No room left for variable &quot;%1&quot;.  Line %2</translation>
    </message>
    <message>
        <source>Kein Platz mehr für Ausgabefeld &quot;%1&quot;.  Zeile %2</source>
        <translation>No room left for output field &quot;%1&quot;.  Line %2</translation>
    </message>
    <message>
        <source>Kein Platz mehr für Wert &quot;%1&quot;.  Zeile %2</source>
        <translation>No room left for value &quot;%1&quot;.  Line %2</translation>
    </message>
    <message>
        <source>Kein Feld für den Wert &quot;%1&quot;.  Zeile %2</source>
        <translation>No field for the value &quot;%1&quot;.  Line %2</translation>
    </message>
</context>
<context>
    <name>velmor::setup::CalibrationStrip</name>
    <message>
        <source>Feld %1 anklicken, Leertaste überspringt, Esc beendet</source>
        <translation>Click field %1, Space skips, Esc ends</translation>
    </message>
    <message>
        <source>Feld %1 anklicken, Esc bricht ab</source>
        <translation>Click field %1, Esc cancels</translation>
    </message>
    <message>
        <source>Raster füllen</source>
        <translation>Fill grid</translation>
    </message>
    <message>
        <source>Die Punkte der Zahlen 1 bis 36 aus den Ecken 1, 3, 34 und 36 neu berechnen? Ihre bisherigen Punkte werden überschrieben.</source>
        <translation>Work out the points of the numbers 1 to 36 from the corners 1, 3, 34 and 36 again? Your current points will be overwritten.</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Kalibrieren</source>
        <translation>Calibrate</translation>
    </message>
    <message>
        <source>Zeigen (F2)</source>
        <translation>Pick (F2)</translation>
    </message>
    <message>
        <source>Den Punkt des gewählten Felds auf dem Bildschirm anklicken. Esc oder rechte Maustaste bricht ab.</source>
        <translation>Click the chosen field&apos;s point on the screen. Esc or the right mouse button cancels.</translation>
    </message>
    <message>
        <source>Danach nächstes Feld</source>
        <translation>Then next field</translation>
    </message>
    <message>
        <source>Nach jedem Klick geht es mit dem nächsten Feld weiter, bis Feld 47 (Shift+F2: immer). Leertaste überspringt ein Feld, Esc beendet.</source>
        <translation>After each click, go on with the next field, up to field 47 (Shift+F2: always). Space skips a field, Esc ends.</translation>
    </message>
    <message>
        <source>Raster füllen (F3)</source>
        <translation>Fill grid (F3)</translation>
    </message>
    <message>
        <source>Die Zahlen 1 bis 36 aus den Punkten der Ecken 1, 3, 34 und 36 berechnen.</source>
        <translation>Work out the numbers 1 to 36 from the points of the corners 1, 3, 34 and 36.</translation>
    </message>
    <message>
        <source>Punkte anzeigen (F4)</source>
        <translation>Show points (F4)</translation>
    </message>
    <message>
        <source>Alle 48 Punkte über dem Bildschirm zeigen; grün: die Zahl, die der Leser jetzt als Gewinnzahl nähme.</source>
        <translation>Show all 48 points over the screen; green: the number the reader would take as the winning number now.</translation>
    </message>
    <message>
        <source>Rückgängig (Strg+Z)</source>
        <translation>Undo (Ctrl+Z)</translation>
    </message>
    <message>
        <source>Das letzte Zeigen, den letzten Durchgang oder das Raster zurücknehmen.</source>
        <translation>Take back the last pick, the last walk or the grid.</translation>
    </message>
    <message>
        <source>Feld wählen, dann Zeigen.</source>
        <translation>Choose a field, then Pick.</translation>
    </message>
    <message>
        <source>Punkt von %1: %2, %3</source>
        <translation>Point of %1: %2, %3</translation>
    </message>
    <message>
        <source>Punkt von %1: -</source>
        <translation>Point of %1: -</translation>
    </message>
    <message>
        <source>Feld %1 gibt es nicht. Erst ein Feld wählen.</source>
        <translation>There is no field %1. Choose a field first.</translation>
    </message>
    <message>
        <source>Feld %1 gesetzt: %2, %3.</source>
        <translation>Field %1 set: %2, %3.</translation>
    </message>
    <message>
        <source>Durchgang beendet: %1 Felder gesetzt.</source>
        <translation>Walk ended: %1 fields set.</translation>
    </message>
    <message>
        <source>Zeigen abgebrochen, nichts geändert.</source>
        <translation>Pick cancelled, nothing changed.</translation>
    </message>
    <message>
        <source>Erst die Punkte der Ecken 1, 3, 34 und 36 zeigen, dann das Raster füllen.</source>
        <translation>First pick the points of the corners 1, 3, 34 and 36, then fill the grid.</translation>
    </message>
    <message>
        <source>Raster nicht gefüllt, nichts geändert.</source>
        <translation>Grid not filled, nothing changed.</translation>
    </message>
    <message>
        <source>Zahlen 1 bis 36 aus den Ecken gesetzt.</source>
        <translation>Numbers 1 to 36 set from the corners.</translation>
    </message>
    <message>
        <source>Rückgängig: %1 Punkte zurückgesetzt.</source>
        <translation>Undo: %1 points restored.</translation>
    </message>
    <message>
        <source>Zeigen ist auf diesem Desktop nicht möglich.</source>
        <translation>Picking is not possible on this desktop.</translation>
    </message>
    <message>
        <source>Ein anderes Programm hält gerade Maus oder Tastatur fest. Zeigen ist jetzt nicht möglich; es wurde nichts geändert.</source>
        <translation>Another program is holding the mouse or the keyboard. Picking is not possible now; nothing was changed.</translation>
    </message>
</context>
<context>
    <name>velmor::setup::GridFill</name>
    <message>
        <source>Ecke %1 und Ecke %2 liegen auf demselben Punkt. Eine von beiden neu zeigen.</source>
        <translation>Corner %1 and corner %2 are on the same point. Pick one of them again.</translation>
    </message>
    <message>
        <source>Ecke %1 liegt auf demselben Punkt wie Ecke %2. Ecke %1 neu zeigen.</source>
        <translation>Corner %1 is on the same point as corner %2. Pick corner %1 again.</translation>
    </message>
    <message>
        <source>Die Ecken 1, 3, 34 und 36 liegen auf einer Linie. Ecke 3 und Ecke 36 neu zeigen: sie liegen am anderen Ende der Spalten als 1 und 34.</source>
        <translation>The corners 1, 3, 34 and 36 lie on one line. Pick corner 3 and corner 36 again: they lie at the other end of the columns from 1 and 34.</translation>
    </message>
    <message>
        <source>Ecke %1 passt nicht zu den anderen drei Ecken: so ergeben sie kein Zahlenraster. Ecke %1 neu zeigen.</source>
        <translation>Corner %1 does not fit the other three corners: together they make no number grid. Pick corner %1 again.</translation>
    </message>
    <message>
        <source>Raster nicht gefüllt: %1</source>
        <translation>Grid not filled: %1</translation>
    </message>
</context>
<context>
    <name>velmor::setup::PointOverlay</name>
    <message>
        <source>%1 leuchtet</source>
        <translation>%1 lit</translation>
    </message>
    <message>
        <source>%1 außerhalb</source>
        <translation>%1 off screen</translation>
    </message>
    <message>
        <source>Ergebnisfeld</source>
        <translation>Result box</translation>
    </message>
</context>
<context>
    <name>velmor::setup::ProbeAwayStrip</name>
    <message>
        <source>Tisch hebt Feld unter dem Zeiger hervor</source>
        <translation>Table highlights the field under the pointer</translation>
    </message>
    <message>
        <source>Der Leser tastet die Felder mit dem Zeiger auf dem Banner ab.</source>
        <translation>The reader probes the fields with the pointer on the banner.</translation>
    </message>
    <message>
        <source>Dieser Tisch hebt das Feld unter dem Zeiger hervor: Abtasten mit Zeiger abseits einschalten?</source>
        <translation>This table highlights the field under the pointer: turn on probing with the pointer away?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>velmor::setup::ResultBoxStrip</name>
    <message>
        <source>Ergebnisfeld</source>
        <translation>Result box</translation>
    </message>
    <message>
        <source>%1: keins</source>
        <translation>%1: none</translation>
    </message>
    <message>
        <source>Untere rechte Ecke des Ergebnisfelds mit den Pfeiltasten ansteuern, Eingabe setzt sie, Esc bricht ab</source>
        <translation>Move to the result box&apos;s bottom right corner with the arrow keys, Enter sets it, Esc cancels</translation>
    </message>
    <message>
        <source>Obere linke Ecke des Ergebnisfelds mit den Pfeiltasten ansteuern, Eingabe setzt sie, Esc bricht ab</source>
        <translation>Move to the result box&apos;s top left corner with the arrow keys, Enter sets it, Esc cancels</translation>
    </message>
    <message>
        <source>Untere rechte Ecke des Ergebnisfelds anklicken, Esc bricht ab</source>
        <translation>Click the result box&apos;s bottom right corner, Esc cancels</translation>
    </message>
    <message>
        <source>Obere linke Ecke des Ergebnisfelds anklicken, Esc bricht ab</source>
        <translation>Click the result box&apos;s top left corner, Esc cancels</translation>
    </message>
    <message>
        <source>Ergebnisfeld zeigen</source>
        <translation>Pick result box</translation>
    </message>
    <message>
        <source>Das Feld, in das die Seite die Gewinnzahl schreibt, mit zwei Klicks zeigen: obere linke, dann untere rechte Ecke. Esc bricht ab.</source>
        <translation>Pick the box the page writes the winning number in, with two clicks: top left, then bottom right corner. Esc cancels.</translation>
    </message>
    <message>
        <source>Feld leuchtet</source>
        <translation>Field lights up</translation>
    </message>
    <message>
        <source>Der Leser sucht das leuchtende Zahlenfeld.</source>
        <translation>The reader looks for the lit number field.</translation>
    </message>
    <message>
        <source>Zahl im Ergebnisfeld</source>
        <translation>Number in result box</translation>
    </message>
    <message>
        <source>Der Leser liest die Zahl, die die Seite schreibt.</source>
        <translation>The reader reads the number the page writes.</translation>
    </message>
    <message>
        <source>Ergebnisfeld nicht gezeigt, nichts geändert.</source>
        <translation>Result box not picked, nothing changed.</translation>
    </message>
    <message>
        <source>Ergebnisfeld zu klein (unter %1 Pixel), nichts geändert.</source>
        <translation>Result box too small (under %1 pixels), nothing changed.</translation>
    </message>
    <message>
        <source>Ergebnisfeld gesetzt</source>
        <translation>Result box set</translation>
    </message>
    <message>
        <source>&quot;Zahl im Ergebnisfeld&quot; wählen, damit der Leser dort liest.</source>
        <translation>Choose &quot;Number in result box&quot; for the reader to read there.</translation>
    </message>
    <message>
        <source>Nichts rückgängig zu machen.</source>
        <translation>Nothing to undo.</translation>
    </message>
    <message>
        <source>Rückgängig: %1</source>
        <translation>Undo: %1</translation>
    </message>
</context>
<context>
    <name>velmor::setup::SetupFile</name>
    <message>
        <source>Datei nicht vorhanden.</source>
        <translation>File not found.</translation>
    </message>
</context>
<context>
    <name>velmor::setup::SetupWindow</name>
    <message>
        <source>&amp;Drehen (43)</source>
        <translation>Sp&amp;in (43)</translation>
    </message>
    <message>
        <source>L&amp;eeren (44)</source>
        <translation>&amp;Clear (44)</translation>
    </message>
    <message>
        <source>Se&amp;tzen 1 (45)</source>
        <translation>Chip &amp;1 (45)</translation>
    </message>
    <message>
        <source>Set&amp;zen 0,5 (47)</source>
        <translation>Chip 0.&amp;5 (47)</translation>
    </message>
    <message>
        <source>Configuration für die Zahlen erkennung</source>
        <translation>Number reader setup</translation>
    </message>
    <message>
        <source>Setzt den Zeiger auf den Punkt. Unter Wayland kennt das Programm nur die Position, auf die es den Zeiger selbst gesetzt hat, nicht die der Maus.</source>
        <translation>Puts the pointer on the point. Under Wayland the program knows only where it put the pointer itself, not where the mouse is.</translation>
    </message>
    <message>
        <source>Steuerung</source>
        <translation>Controls</translation>
    </message>
    <message>
        <source>Einstellen</source>
        <translation>Adjust</translation>
    </message>
    <message>
        <source>Nr:</source>
        <translation>No:</translation>
    </message>
    <message>
        <source>&amp;Laden</source>
        <translation>&amp;Load</translation>
    </message>
    <message>
        <source>Sp&amp;eichern</source>
        <translation>Sa&amp;ve</translation>
    </message>
</context>
<context>
    <name>velmor::setup::main</name>
    <message>
        <source>das Einrichtungsprogramm des Tisches: legt die 48 Punkte des Tisches fest, die die anderen Programme nutzen</source>
        <translation>the table setup tool: places the 48 table points the other programs use</translation>
    </message>
    <message>
        <source>config   (ohne Argumente)</source>
        <translation>config   (no arguments)</translation>
    </message>
    <message>
        <source>velmor_all.inf im aktuellen Ordner (Speichern / Laden)</source>
        <translation>velmor_all.inf in the current folder (Save / Load)</translation>
    </message>
</context>
<context>
    <name>velmor::table::TableOptions</name>
    <message>
        <source>Unbekannte Option &apos;%1&apos;.</source>
        <translation>Unknown option &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Unbekannte Optionen: %1.</source>
        <translation>Unknown options: %1.</translation>
    </message>
    <message>
        <source>Wert fehlt nach &apos;%1&apos;.</source>
        <translation>Missing value after &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Unerwarteter Wert nach &apos;%1&apos;.</source>
        <translation>Unexpected value after &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Ein Roulettetisch mit einer Null, um die Velmor-Suite daran zu üben.</source>
        <translation>A single-zero roulette table to practise the Velmor suite on.</translation>
    </message>
    <message>
        <source>Zeigt diese Hilfe.</source>
        <translation>Show this help.</translation>
    </message>
    <message>
        <source>Zeigt die Version der Suite.</source>
        <translation>Show the version of the suite.</translation>
    </message>
    <message>
        <source>Startwert des Kessels (0 .. 4294967295).</source>
        <translation>Seed of the wheel (0 .. 4294967295).</translation>
    </message>
    <message>
        <source>Startkapital in Einheiten (Vorgabe 100).</source>
        <translation>Starting bank in units (default 100).</translation>
    </message>
    <message>
        <source>Schreibt die Zeilen des Protokolls auch in DATEI.</source>
        <translation>Also write the log lines to FILE.</translation>
    </message>
    <message>
        <source>DATEI</source>
        <translation>FILE</translation>
    </message>
    <message>
        <source>Stellt das Fenster an den Bildschirmpunkt X,Y.</source>
        <translation>Place the window at screen point X,Y.</translation>
    </message>
    <message>
        <source>Schreibt die 48 Punkte des Tisches in die Einstellungen, sobald er zu sehen ist.</source>
        <translation>Write the table&apos;s 48 points into the settings store once it is shown.</translation>
    </message>
    <message>
        <source>Protokolliert jeden Klick auf das Banner (die Schritte der Abtastung des Lesers).</source>
        <translation>Log a line for every click on the banner (the reader&apos;s scan steps).</translation>
    </message>
    <message>
        <source>Protokolliert, wenn das Fenster den Tastaturfokus bekommt oder verliert.</source>
        <translation>Log a line when the window gains or loses the keyboard focus.</translation>
    </message>
    <message>
        <source>Schritte von 80 ms in der Animation des Drehens (Vorgabe 18, 0 für keine).</source>
        <translation>Steps of 80 ms in the spin animation (default 18, 0 for none).</translation>
    </message>
    <message>
        <source>Lässt das Zahlenfeld unter dem Zeiger leuchten, wie viele Casinoseiten es tun.</source>
        <translation>Light the number field under the pointer, as many casino pages do.</translation>
    </message>
    <message>
        <source>Wie das Ergebnis erscheint: lit (das Feld leuchtet, Vorgabe), box (die Zahl in einem Ergebnisfeld) oder strip (ein Streifen der letzten Zahlen).</source>
        <translation>How the result shows: lit (the field lights, default), box (the number in a result box) or strip (a strip of the last numbers).</translation>
    </message>
    <message>
        <source>Aufruf: %1 [Optionen]</source>
        <translation>Usage: %1 [options]</translation>
    </message>
    <message>
        <source>Optionen:</source>
        <translation>Options:</translation>
    </message>
    <message>
        <source>Unerwartetes Argument: %1</source>
        <translation>Unexpected argument: %1</translation>
    </message>
    <message>
        <source>--seed braucht eine Zahl von 0 bis 4294967295</source>
        <translation>--seed wants a number from 0 to 4294967295</translation>
    </message>
    <message>
        <source>--bank braucht eine Zahl von Einheiten, 0 oder mehr</source>
        <translation>--bank wants a number of units, 0 or more</translation>
    </message>
    <message>
        <source>--pos braucht X,Y, zum Beispiel 10,10</source>
        <translation>--pos wants X,Y, for example 10,10</translation>
    </message>
    <message>
        <source>--spin-steps braucht eine Zahl von 0 bis 100</source>
        <translation>--spin-steps wants a number from 0 to 100</translation>
    </message>
    <message>
        <source>--show braucht lit, box oder strip</source>
        <translation>--show wants lit, box or strip</translation>
    </message>
</context>
<context>
    <name>velmor::table::main</name>
    <message>
        <source>Die Protokolldatei %1 lässt sich nicht anlegen
</source>
        <translation>Cannot create the log file %1
</translation>
    </message>
    <message>
        <source>Die Einstellungen lassen sich nicht öffnen: %1
</source>
        <translation>Cannot open the settings store: %1
</translation>
    </message>
</context>
<context>
    <name>velmor::text::BoxReading</name>
    <message>
        <source>liest: %1 %2</source>
        <translation>reads: %1 %2</translation>
    </message>
    <message>
        <source>Farbe passt nicht</source>
        <translation>colour disagrees</translation>
    </message>
    <message>
        <source>Feld unverändert seit dem Drehen</source>
        <translation>box unchanged since the spin</translation>
    </message>
    <message>
        <source>keine Zahl</source>
        <translation>no number</translation>
    </message>
</context>
</TS>

-- Texts of the program's own keys (ID = key number), one row per id.
-- TRANSLATABLE 1: the language columns apply; any other value: ENG in every language.
-- "\/" switches between normal and small print.
CREATE TABLE Lang (
  ID INTEGER PRIMARY KEY,
  ENG TEXT,
  GER TEXT,
  ITA TEXT,
  CZE TEXT,
  TRANSLATABLE INTEGER NOT NULL DEFAULT 1
);

INSERT INTO Lang VALUES (1, 'Rated voltage of the overvoltage category', 'Bemessungsspannung der Überspannungskategorie', 'Tensione nominale della categoria di sovratensione', 'Jmenovité napětí kategorie přepětí', 1);  -- CAT_VOLTAGE
INSERT INTO Lang VALUES (2, 'Instruction', 'Anweisung', 'Istruzione', 'Pokyn', 1);  -- INSTRUCTION_NAME
INSERT INTO Lang VALUES (3, 'Start state', 'Startzustand', 'Stato di avvio', 'Stav spuštění', 1);  -- START_STATE
INSERT INTO Lang VALUES (4, 'Duration', 'Dauer', 'Durata', 'Doba trvání', 1);  -- DURATION
INSERT INTO Lang VALUES (5, 'Normal start', 'Normaler Start', 'Avvio normale', 'Normální start', 1);  -- START_NORMAL
INSERT INTO Lang VALUES (6, 'Long start', 'Langer Start', 'Avvio lungo', 'Dlouhý start', 1);  -- START_LONG
INSERT INTO Lang VALUES (7, 'Evaluation', 'Bewertung', 'Valutazione', 'Vyhodnocení', 1);  -- EVAL_RES
INSERT INTO Lang VALUES (8, 'Evaluation off', 'Bewertung aus', 'Valutazione disattivata', 'Vyhodnocení vypnuto', 1);  -- EVAL_DISABLED
INSERT INTO Lang VALUES (9, 'Evaluation of the maximum value', 'Bewertung des Maximalwerts', 'Valutazione del valore massimo', 'Vyhodnocení maximální hodnoty', 1);  -- EVAL_MAX_RES
INSERT INTO Lang VALUES (10, 'Evaluation of U\/F\/ and trip limit', 'Bewertung von U\/F\/ und Auslösegrenze', 'Valutazione di U\/F\/ e del limite di intervento', 'Vyhodnocení U\/F\/ a meze vybavení', 1);  -- EVAL_RCD_UF_AND_LIM_BOTH
INSERT INTO Lang VALUES (11, 'Result not defined', 'Ergebnis nicht definiert', 'Risultato non definito', 'Výsledek není definován', 1);  -- Tsrt_RESULT_NOT_DEFINED
INSERT INTO Lang VALUES (12, 'Not clearly defined', 'Nicht eindeutig', 'Non ben definito', 'Není jednoznačně určeno', 1);  -- NOT_WELL_DEFINED
INSERT INTO Lang VALUES (13, 'Undefined: wrong voltage', 'Unbestimmt: falsche Spannung', 'Indefinito: tensione errata', 'Neurčeno: chybné napětí', 1);  -- UNDEF_WRONG_U
INSERT INTO Lang VALUES (14, 'Undefined: wrong phase', 'Unbestimmt: falsche Phase', 'Indefinito: fase errata', 'Neurčeno: chybná fáze', 1);  -- UNDEF_WRONG_PHASE
INSERT INTO Lang VALUES (15, 'Clockwise rotation', 'Rechtsdrehfeld', 'Senso ciclico orario', 'Pravotočivé pole', 1);  -- EVAL_RIGHT
INSERT INTO Lang VALUES (16, 'Anticlockwise rotation', 'Linksdrehfeld', 'Senso ciclico antiorario', 'Levotočivé pole', 1);  -- EVAL_LEFT
INSERT INTO Lang VALUES (17, 'Phase sequence evaluation', 'Bewertung des Drehfelds', 'Valutazione della sequenza delle fasi', 'Vyhodnocení sledu fází', 1);  -- 3Pseq_EVAL
INSERT INTO Lang VALUES (18, 'Touch voltage mode', 'Modus Berührungsspannung', 'Modalità tensione di contatto', 'Režim dotykového napětí', 1);  -- CONTACT_VOLTAGE_MODE
INSERT INTO Lang VALUES (19, 'Not defined', 'Nicht definiert', 'Non definito', 'Nedefinováno', 1);  -- T_NOT_DEFINED
INSERT INTO Lang VALUES (20, 'Done', 'Fertig', 'Fatto', 'Hotovo', 1);  -- DONE
INSERT INTO Lang VALUES (21, 'Last edited on', 'Zuletzt bearbeitet am', 'Ultima modifica il', 'Naposledy upraveno dne', 1);  -- LAST_EDITED_ON
INSERT INTO Lang VALUES (22, 'Code of the original', 'Code des Originals', 'Codice dell''originale', 'Kód originálu', 1);  -- CODE_OF_ORIGINAL
INSERT INTO Lang VALUES (23, 'Name of the original', 'Name des Originals', 'Nome dell''originale', 'Název originálu', 1);  -- NAME_OF_ORIGINAL
INSERT INTO Lang VALUES (24, 'Start timer', 'Start-Timer', 'Timer di avvio', 'Časovač startu', 1);  -- START_TIMER
INSERT INTO Lang VALUES (25, 'TVK-310 Exporter', NULL, NULL, NULL, 0);  -- APPLICATION_TITLE
INSERT INTO Lang VALUES (26, 'Machine information', 'Maschinendaten', 'Informazioni sulla macchina', 'Údaje o stroji', 1);  -- MACHINE_INFO
INSERT INTO Lang VALUES (27, 'Step details', 'Details des Prüfschritts', 'Dettagli del passo', 'Podrobnosti kroku', 1);  -- STEP_DETAILS
INSERT INTO Lang VALUES (28, 'Test environment', 'Prüfumgebung', 'Ambiente di prova', 'Prostředí zkoušky', 1);  -- AUTO_ENVIRONMENT
INSERT INTO Lang VALUES (29, 'Test steps', 'Prüfschritte', 'Passi di prova', 'Kroky zkoušky', 1);  -- STEPS
INSERT INTO Lang VALUES (30, 'Test function', 'Prüffunktion', 'Funzione di prova', 'Zkušební funkce', 1);  -- FUNCTION_NAME
INSERT INTO Lang VALUES (31, 'Partial results', 'Teilergebnisse', 'Risultati parziali', 'Dílčí výsledky', 1);  -- SUB_RESULTS
INSERT INTO Lang VALUES (32, 'Position', 'Position', 'Posizione', 'Umístění', 1);  -- POSITION
INSERT INTO Lang VALUES (33, 'Test description', 'Prüfbeschreibung', 'Descrizione della prova', 'Popis zkoušky', 1);  -- TEST_DESCRIPTION
INSERT INTO Lang VALUES (34, 'Test parameters', 'Prüfparameter', 'Parametri di prova', 'Parametry zkoušky', 1);  -- TEST_PARAMETERS
INSERT INTO Lang VALUES (35, 'Changes to the test environment', 'Änderungen der Prüfumgebung', 'Modifiche all''ambiente di prova', 'Změny prostředí zkoušky', 1);  -- ENVIRONMENTAL_CHANGES
INSERT INTO Lang VALUES (36, 'Remarks', 'Bemerkungen', 'Osservazioni', 'Poznámky', 1);  -- REMARKS
INSERT INTO Lang VALUES (37, 'Search for an instrument first.', 'Bitte zuerst nach einem Prüfgerät suchen.', 'Cercare prima uno strumento.', 'Nejprve vyhledejte přístroj.', 1);  -- SCAN_REQUIRED
INSERT INTO Lang VALUES (38, 'Not measured', 'Nicht gemessen', 'Non misurato', 'Neměřeno', 1);  -- NOT_MEASURED
INSERT INTO Lang VALUES (39, 'Download', 'Herunterladen', 'Scarica', 'Stáhnout', 1);  -- DOWNLOAD
INSERT INTO Lang VALUES (40, 'Back', 'Zurück', 'Indietro', 'Zpět', 1);  -- BACK
INSERT INTO Lang VALUES (41, 'Search machines', 'Maschinen suchen', 'Cerca macchine', 'Hledat stroje', 1);  -- SEARCH_MACHINES
INSERT INTO Lang VALUES (42, 'Create report', 'Bericht erstellen', 'Crea rapporto', 'Vytvořit protokol', 1);  -- CREATE_REPORT
INSERT INTO Lang VALUES (43, 'Error', 'Fehler', 'Errore', 'Chyba', 1);  -- ERROR
INSERT INTO Lang VALUES (44, 'Information', 'Information', 'Informazione', 'Informace', 1);  -- INFO
INSERT INTO Lang VALUES (45, 'Warning', 'Warnung', 'Avviso', 'Upozornění', 1);  -- WARNING
INSERT INTO Lang VALUES (46, 'Default client', 'Standardkunde', 'Cliente predefinito', 'Výchozí zákazník', 1);  -- DEFAULT_CLIENT
INSERT INTO Lang VALUES (47, 'The instrument does not answer. Check that it is switched on and connected by USB, then search again.', 'Das Prüfgerät antwortet nicht. Prüfen Sie, ob es eingeschaltet und über USB angeschlossen ist, und suchen Sie erneut.', 'Lo strumento non risponde. Verificare che sia acceso e collegato tramite USB, quindi ripetere la ricerca.', 'Přístroj neodpovídá. Zkontrolujte, zda je zapnutý a připojený přes USB, a vyhledejte jej znovu.', 1);  -- DEBUGGING_STEPS
INSERT INTO Lang VALUES (48, 'Instrument not found', 'Prüfgerät nicht gefunden', 'Strumento non trovato', 'Přístroj nebyl nalezen', 1);  -- FAILED_TO_FIND
INSERT INTO Lang VALUES (49, 'English', 'Englisch', 'Inglese', 'Angličtina', 1);  -- ENGLISH
INSERT INTO Lang VALUES (50, 'German', 'Deutsch', 'Tedesco', 'Němčina', 1);  -- GERMAN
INSERT INTO Lang VALUES (51, 'Italian', 'Italienisch', 'Italiano', 'Italština', 1);  -- ITALIAN
INSERT INTO Lang VALUES (52, 'Spanish', 'Spanisch', 'Spagnolo', 'Španělština', 1);  -- SPANISH
INSERT INTO Lang VALUES (53, 'French', 'Französisch', 'Francese', 'Francouzština', 1);  -- FRENCH
INSERT INTO Lang VALUES (54, 'Save', 'Speichern', 'Salva', 'Uložit', 1);  -- SAVE
INSERT INTO Lang VALUES (55, 'Cancel', 'Abbrechen', 'Annulla', 'Zrušit', 1);  -- CANCEL
INSERT INTO Lang VALUES (56, 'Code', 'Code', 'Codice', 'Kód', 1);  -- COLUMN_CODE
INSERT INTO Lang VALUES (57, 'Name', 'Name', 'Nome', 'Název', 1);  -- COLUMN_NAME
INSERT INTO Lang VALUES (58, 'Machine name', 'Maschinenname', 'Nome della macchina', 'Název stroje', 1);  -- MACHINE_NAME
INSERT INTO Lang VALUES (59, 'Machine code', 'Maschinencode', 'Codice della macchina', 'Kód stroje', 1);  -- DEVICE_CODE
INSERT INTO Lang VALUES (60, 'Modified on', 'Geändert am', 'Modificato il', 'Změněno dne', 1);  -- MODIFIED_ON
INSERT INTO Lang VALUES (61, 'Modified by', 'Geändert von', 'Modificato da', 'Změnil', 1);  -- MODIFIED_BY
INSERT INTO Lang VALUES (62, 'Value', 'Wert', 'Valore', 'Hodnota', 1);  -- VALUE
INSERT INTO Lang VALUES (63, 'Result', 'Ergebnis', 'Risultato', 'Výsledek', 1);  -- RESULT
INSERT INTO Lang VALUES (64, 'Number', 'Nummer', 'Numero', 'Číslo', 1);  -- NUMBER
INSERT INTO Lang VALUES (65, 'Multiplier', 'Multiplikator', 'Moltiplicatore', 'Násobitel', 1);  -- MULTIPLIER
INSERT INTO Lang VALUES (66, 'Enabled', 'Aktiviert', 'Abilitato', 'Povoleno', 1);  -- ENABLED
INSERT INTO Lang VALUES (67, 'ID', NULL, NULL, NULL, 0);  -- ID
INSERT INTO Lang VALUES (68, 'Standard', 'Norm', 'Norma', 'Norma', 1);  -- STANDARD
INSERT INTO Lang VALUES (69, 'Function', 'Funktion', 'Funzione', 'Funkce', 1);  -- FUNCTION
INSERT INTO Lang VALUES (70, 'Status', 'Status', 'Stato', 'Stav', 1);  -- STATUS
INSERT INTO Lang VALUES (71, 'Date and time', 'Datum und Uhrzeit', 'Data e ora', 'Datum a čas', 1);  -- TIMESTAMP
INSERT INTO Lang VALUES (72, 'Main panel', 'Hauptverteiler', 'Quadro principale', 'Hlavní rozváděč', 1);  -- MAIN_PANEL
INSERT INTO Lang VALUES (73, 'Sub panel', 'Unterverteiler', 'Sottoquadro', 'Podružný rozváděč', 1);  -- SUB_PANEL
INSERT INTO Lang VALUES (74, 'Control panel', 'Steuerschrank', 'Quadro di comando', 'Řídicí rozváděč', 1);  -- CONTROL_PANEL
INSERT INTO Lang VALUES (75, 'Test point', 'Prüfpunkt', 'Punto di prova', 'Měřicí bod', 1);  -- TEST_POINT
INSERT INTO Lang VALUES (76, 'Main result', 'Hauptergebnis', 'Risultato principale', 'Hlavní výsledek', 1);  -- MAIN_RES
INSERT INTO Lang VALUES (77, 'Search clients', 'Kunden suchen', 'Cerca clienti', 'Hledat zákazníky', 1);  -- SEARCH_CLIENTS
INSERT INTO Lang VALUES (78, 'Client', 'Kunde', 'Cliente', 'Zákazník', 1);  -- CLIENT
INSERT INTO Lang VALUES (79, 'Serial number', 'Seriennummer', 'Numero di serie', 'Výrobní číslo', 1);  -- SERIAL_NUMBER
INSERT INTO Lang VALUES (80, 'Inventory number', 'Inventarnummer', 'Numero di inventario', 'Inventární číslo', 1);  -- INVENTORY_NUMBER
INSERT INTO Lang VALUES (81, 'Additional information', 'Zusatzinformationen', 'Informazioni aggiuntive', 'Doplňující informace', 1);  -- ADDITIONAL_INFORMATION
INSERT INTO Lang VALUES (82, 'Year of construction', 'Baujahr', 'Anno di costruzione', 'Rok výroby', 1);  -- CONSTRUCTION_YEAR
INSERT INTO Lang VALUES (83, 'Test interval', 'Prüfintervall', 'Intervallo di verifica', 'Interval revizí', 1);  -- TEST_INTERVAL
INSERT INTO Lang VALUES (84, 'Site', 'Standort', 'Sede', 'Objekt', 1);  -- SITE
INSERT INTO Lang VALUES (85, 'Location', 'Ort', 'Ubicazione', 'Místo', 1);  -- LOCATION
INSERT INTO Lang VALUES (86, 'Manufacturer', 'Hersteller', 'Costruttore', 'Výrobce', 1);  -- MANUFACTURER
INSERT INTO Lang VALUES (87, 'Characteristic', 'Charakteristik', 'Caratteristica', 'Charakteristika', 1);  -- CHAR
INSERT INTO Lang VALUES (88, 'No result', 'Kein Ergebnis', 'Nessun risultato', 'Bez výsledku', 1);  -- NO_RESULT
INSERT INTO Lang VALUES (89, 'Not evaluated', 'Nicht bewertet', 'Non valutato', 'Nehodnoceno', 1);  -- NOT_JUDGED
INSERT INTO Lang VALUES (90, 'Fail', 'Nicht bestanden', 'Non superato', 'Nevyhovuje', 1);  -- NOT_OK_RES
INSERT INTO Lang VALUES (91, 'Pass', 'Bestanden', 'Superato', 'Vyhovuje', 1);  -- OK_RES
INSERT INTO Lang VALUES (92, 'Pass with warning', 'Bestanden mit Warnung', 'Superato con avviso', 'Vyhovuje s upozorněním', 1);  -- OK_YELLOW_RES
INSERT INTO Lang VALUES (93, 'Not clearly defined', 'Nicht eindeutig', 'Non ben definito', 'Nejednoznačné', 1);  -- NOT_WELL_DEF_RES
INSERT INTO Lang VALUES (94, 'Detailed', 'Ausführlich', 'Dettagliato', 'Podrobný', 1);  -- VERBOSE
INSERT INTO Lang VALUES (95, 'Short', 'Kurz', 'Sintetico', 'Stručný', 1);  -- SCARCE
INSERT INTO Lang VALUES (96, 'Not specified', 'Nicht angegeben', 'Non specificato', 'Neuvedeno', 1);  -- NOT_SPECIFIED
INSERT INTO Lang VALUES (97, 'Open', 'Öffnen', 'Apri', 'Otevřít', 1);  -- OPEN
INSERT INTO Lang VALUES (98, 'Auto test code', 'Code der Prüfsequenz', 'Codice della sequenza', 'Kód sekvence', 1);  -- MEMORY_CODE
INSERT INTO Lang VALUES (99, 'Auto test name', 'Name der Prüfsequenz', 'Nome della sequenza', 'Název sekvence', 1);  -- MEMORY_NAME
INSERT INTO Lang VALUES (100, 'Pass/fail', 'Bestanden/nicht bestanden', 'Superato/non superato', 'Vyhovuje/nevyhovuje', 1);  -- TODO_PASS_FAIL
INSERT INTO Lang VALUES (101, 'Number of test steps', 'Anzahl der Prüfschritte', 'Numero di passi di prova', 'Počet kroků zkoušky', 1);  -- QTY_OF_TEST_STEPS
INSERT INTO Lang VALUES (102, 'Date of first measurement', 'Datum der ersten Messung', 'Data della prima misura', 'Datum prvního měření', 1);  -- DATE_FIRST_MEAS
INSERT INTO Lang VALUES (103, 'Limits', 'Grenzwerte', 'Limiti', 'Mezní hodnoty', 1);  -- LIMITS
INSERT INTO Lang VALUES (104, 'Single measurements', 'Einzelmessungen', 'Misure singole', 'Jednotlivá měření', 1);  -- SINGLE_MEMORY
INSERT INTO Lang VALUES (105, 'Load', 'Laden', 'Carica', 'Načíst', 1);  -- LOAD
INSERT INTO Lang VALUES (106, 'Not measured yet', 'Noch nicht gemessen', 'Non ancora misurato', 'Dosud neměřeno', 1);  -- NOT_MEASURED_YET
INSERT INTO Lang VALUES (107, 'Date of last measurement', 'Datum der letzten Messung', 'Data dell''ultima misura', 'Datum posledního měření', 1);  -- DATE_LAST_MEAS
INSERT INTO Lang VALUES (108, 'Search for instrument', 'Prüfgerät suchen', 'Cerca strumento', 'Vyhledat přístroj', 1);  -- SEARCH_INSTRUMENT
INSERT INTO Lang VALUES (109, 'Limit disabled', 'Grenzwert deaktiviert', 'Limite disattivato', 'Mezní hodnota vypnuta', 1);  -- LIMIT_DISABLED
INSERT INTO Lang VALUES (110, 'Trip time t\/Δ\/, AC', 'Auslösezeit t\/Δ\/, AC', 'Tempo di intervento t\/Δ\/, AC', 'Vybavovací čas t\/Δ\/, AC', 1);  -- t_AC_delta__ms
INSERT INTO Lang VALUES (111, 'Trip time t\/Δ\/, smooth DC', 'Auslösezeit t\/Δ\/, glatter Gleichstrom', 'Tempo di intervento t\/Δ\/, DC livellata', 'Vybavovací čas t\/Δ\/, hladký DC', 1);  -- t_DC_delta__ms
INSERT INTO Lang VALUES (112, 't\/Δ\/ at 1×I\/ΔN\/, AC, positive', 't\/Δ\/ bei 1×I\/ΔN\/, AC, positiv', 't\/Δ\/ a 1×I\/ΔN\/, AC, positiva', 't\/Δ\/ při 1×I\/ΔN\/, AC, kladná', 1);  -- X_1_SIN_POS__ms
INSERT INTO Lang VALUES (113, 't\/Δ\/ at 1×I\/ΔN\/, AC, negative', 't\/Δ\/ bei 1×I\/ΔN\/, AC, negativ', 't\/Δ\/ a 1×I\/ΔN\/, AC, negativa', 't\/Δ\/ při 1×I\/ΔN\/, AC, záporná', 1);  -- X_1_SIN_NEG__ms
INSERT INTO Lang VALUES (114, 't\/Δ\/ at 5×I\/ΔN\/, AC, positive', 't\/Δ\/ bei 5×I\/ΔN\/, AC, positiv', 't\/Δ\/ a 5×I\/ΔN\/, AC, positiva', 't\/Δ\/ při 5×I\/ΔN\/, AC, kladná', 1);  -- X_5_SIN_POS__ms
INSERT INTO Lang VALUES (115, 't\/Δ\/ at 5×I\/ΔN\/, AC, negative', 't\/Δ\/ bei 5×I\/ΔN\/, AC, negativ', 't\/Δ\/ a 5×I\/ΔN\/, AC, negativa', 't\/Δ\/ při 5×I\/ΔN\/, AC, záporná', 1);  -- X_5_SIN_NEG__ms
INSERT INTO Lang VALUES (116, 't\/Δ\/ at ½×I\/ΔN\/, smooth DC, positive', 't\/Δ\/ bei ½×I\/ΔN\/, glatter Gleichstrom, positiv', 't\/Δ\/ a ½×I\/ΔN\/, DC livellata, positiva', 't\/Δ\/ při ½×I\/ΔN\/, hladký DC, kladná', 1);  -- X_1_2_DC_POS__ms
INSERT INTO Lang VALUES (117, 't\/Δ\/ at ½×I\/ΔN\/, smooth DC, negative', 't\/Δ\/ bei ½×I\/ΔN\/, glatter Gleichstrom, negativ', 't\/Δ\/ a ½×I\/ΔN\/, DC livellata, negativa', 't\/Δ\/ při ½×I\/ΔN\/, hladký DC, záporná', 1);  -- X_1_2_DC_NEG__ms
INSERT INTO Lang VALUES (118, 't\/Δ\/ at 1×I\/ΔN\/, smooth DC, positive', 't\/Δ\/ bei 1×I\/ΔN\/, glatter Gleichstrom, positiv', 't\/Δ\/ a 1×I\/ΔN\/, DC livellata, positiva', 't\/Δ\/ při 1×I\/ΔN\/, hladký DC, kladná', 1);  -- X_1_DC_POS__ms
INSERT INTO Lang VALUES (119, 't\/Δ\/ at 1×I\/ΔN\/, smooth DC, negative', 't\/Δ\/ bei 1×I\/ΔN\/, glatter Gleichstrom, negativ', 't\/Δ\/ a 1×I\/ΔN\/, DC livellata, negativa', 't\/Δ\/ při 1×I\/ΔN\/, hladký DC, záporná', 1);  -- X_1_DC_NEG__ms
INSERT INTO Lang VALUES (120, 't\/Δ\/ at 5×I\/ΔN\/, smooth DC, positive', 't\/Δ\/ bei 5×I\/ΔN\/, glatter Gleichstrom, positiv', 't\/Δ\/ a 5×I\/ΔN\/, DC livellata, positiva', 't\/Δ\/ při 5×I\/ΔN\/, hladký DC, kladná', 1);  -- X_5_DC_POS__ms
INSERT INTO Lang VALUES (121, 't\/Δ\/ at 5×I\/ΔN\/, smooth DC, negative', 't\/Δ\/ bei 5×I\/ΔN\/, glatter Gleichstrom, negativ', 't\/Δ\/ a 5×I\/ΔN\/, DC livellata, negativa', 't\/Δ\/ při 5×I\/ΔN\/, hladký DC, záporná', 1);  -- X_5_DC_NEG__ms
INSERT INTO Lang VALUES (122, 'Last edited by', 'Zuletzt bearbeitet von', 'Ultima modifica di', 'Naposledy upravil', 1);  -- LAST_EDITED_BY
INSERT INTO Lang VALUES (123, 'Site code', 'Standortcode', 'Codice della sede', 'Kód objektu', 1);  -- SITE_CODE
INSERT INTO Lang VALUES (124, 'Site name', 'Standortname', 'Nome della sede', 'Název objektu', 1);  -- SITE_NAME
INSERT INTO Lang VALUES (125, 'Functional test', 'Funktionsprüfung', 'Prova funzionale', 'Funkční zkouška', 1);  -- FUNC_TEST
INSERT INTO Lang VALUES (126, 'Positive', 'Positiv', 'Positiva', 'Kladná', 1);  -- POSITIVE
INSERT INTO Lang VALUES (127, 'Negative', 'Negativ', 'Negativa', 'Záporná', 1);  -- NEGATIVE
INSERT INTO Lang VALUES (128, 't\/Δ\/ at ½×I\/ΔN\/, total, positive', 't\/Δ\/ bei ½×I\/ΔN\/, gesamt, positiv', 't\/Δ\/ a ½×I\/ΔN\/, totale, positiva', 't\/Δ\/ při ½×I\/ΔN\/, celkem, kladná', 1);  -- X_1_2_TOT_POS__ms
INSERT INTO Lang VALUES (129, 't\/Δ\/ at ½×I\/ΔN\/, total, negative', 't\/Δ\/ bei ½×I\/ΔN\/, gesamt, negativ', 't\/Δ\/ a ½×I\/ΔN\/, totale, negativa', 't\/Δ\/ při ½×I\/ΔN\/, celkem, záporná', 1);  -- X_1_2_TOT_NEG__ms
INSERT INTO Lang VALUES (130, 't\/Δ\/ at 1×I\/ΔN\/, total, positive', 't\/Δ\/ bei 1×I\/ΔN\/, gesamt, positiv', 't\/Δ\/ a 1×I\/ΔN\/, totale, positiva', 't\/Δ\/ při 1×I\/ΔN\/, celkem, kladná', 1);  -- X_1_TOT_POS__ms
INSERT INTO Lang VALUES (131, 't\/Δ\/ at 1×I\/ΔN\/, total, negative', 't\/Δ\/ bei 1×I\/ΔN\/, gesamt, negativ', 't\/Δ\/ a 1×I\/ΔN\/, totale, negativa', 't\/Δ\/ při 1×I\/ΔN\/, celkem, záporná', 1);  -- X_1_TOT_NEG__ms
INSERT INTO Lang VALUES (132, 't\/Δ\/ at 2×I\/ΔN\/, total, positive', 't\/Δ\/ bei 2×I\/ΔN\/, gesamt, positiv', 't\/Δ\/ a 2×I\/ΔN\/, totale, positiva', 't\/Δ\/ při 2×I\/ΔN\/, celkem, kladná', 1);  -- X_2_TOT_POS__ms
INSERT INTO Lang VALUES (133, 't\/Δ\/ at 2×I\/ΔN\/, total, negative', 't\/Δ\/ bei 2×I\/ΔN\/, gesamt, negativ', 't\/Δ\/ a 2×I\/ΔN\/, totale, negativa', 't\/Δ\/ při 2×I\/ΔN\/, celkem, záporná', 1);  -- X_2_TOT_NEG__ms
INSERT INTO Lang VALUES (134, 't\/Δ\/ at 5×I\/ΔN\/, total, positive', 't\/Δ\/ bei 5×I\/ΔN\/, gesamt, positiv', 't\/Δ\/ a 5×I\/ΔN\/, totale, positiva', 't\/Δ\/ při 5×I\/ΔN\/, celkem, kladná', 1);  -- X_5_TOT_POS__ms
INSERT INTO Lang VALUES (135, 't\/Δ\/ at 5×I\/ΔN\/, total, negative', 't\/Δ\/ bei 5×I\/ΔN\/, gesamt, negativ', 't\/Δ\/ a 5×I\/ΔN\/, totale, negativa', 't\/Δ\/ při 5×I\/ΔN\/, celkem, záporná', 1);  -- X_5_TOT_NEG__ms
INSERT INTO Lang VALUES (136, 't\/Δ\/ at ½×I\/ΔN\/, AC, positive', 't\/Δ\/ bei ½×I\/ΔN\/, AC, positiv', 't\/Δ\/ a ½×I\/ΔN\/, AC, positiva', 't\/Δ\/ při ½×I\/ΔN\/, AC, kladná', 1);  -- X_1_2_SIN_POS__ms
INSERT INTO Lang VALUES (137, 't\/Δ\/ at ½×I\/ΔN\/, AC, negative', 't\/Δ\/ bei ½×I\/ΔN\/, AC, negativ', 't\/Δ\/ a ½×I\/ΔN\/, AC, negativa', 't\/Δ\/ při ½×I\/ΔN\/, AC, záporná', 1);  -- X_1_2_SIN_NEG__ms
INSERT INTO Lang VALUES (138, 't\/Δ\/ at 2×I\/ΔN\/, AC, positive', 't\/Δ\/ bei 2×I\/ΔN\/, AC, positiv', 't\/Δ\/ a 2×I\/ΔN\/, AC, positiva', 't\/Δ\/ při 2×I\/ΔN\/, AC, kladná', 1);  -- X_2_SIN_POS__ms
INSERT INTO Lang VALUES (139, 't\/Δ\/ at 2×I\/ΔN\/, AC, negative', 't\/Δ\/ bei 2×I\/ΔN\/, AC, negativ', 't\/Δ\/ a 2×I\/ΔN\/, AC, negativa', 't\/Δ\/ při 2×I\/ΔN\/, AC, záporná', 1);  -- X_2_SIN_NEG__ms
INSERT INTO Lang VALUES (140, 't\/Δ\/ at ½×I\/ΔN\/, pulsating DC, positive', 't\/Δ\/ bei ½×I\/ΔN\/, pulsierender Gleichstrom, positiv', 't\/Δ\/ a ½×I\/ΔN\/, DC pulsante, positiva', 't\/Δ\/ při ½×I\/ΔN\/, pulzující DC, kladná', 1);  -- X_1_2_PULSE_POS__ms
INSERT INTO Lang VALUES (141, 't\/Δ\/ at ½×I\/ΔN\/, pulsating DC, negative', 't\/Δ\/ bei ½×I\/ΔN\/, pulsierender Gleichstrom, negativ', 't\/Δ\/ a ½×I\/ΔN\/, DC pulsante, negativa', 't\/Δ\/ při ½×I\/ΔN\/, pulzující DC, záporná', 1);  -- X_1_2_PULSE_NEG__ms
INSERT INTO Lang VALUES (142, 't\/Δ\/ at 1×I\/ΔN\/, pulsating DC, positive', 't\/Δ\/ bei 1×I\/ΔN\/, pulsierender Gleichstrom, positiv', 't\/Δ\/ a 1×I\/ΔN\/, DC pulsante, positiva', 't\/Δ\/ při 1×I\/ΔN\/, pulzující DC, kladná', 1);  -- X_1_PULSE_POS__ms
INSERT INTO Lang VALUES (143, 't\/Δ\/ at 1×I\/ΔN\/, pulsating DC, negative', 't\/Δ\/ bei 1×I\/ΔN\/, pulsierender Gleichstrom, negativ', 't\/Δ\/ a 1×I\/ΔN\/, DC pulsante, negativa', 't\/Δ\/ při 1×I\/ΔN\/, pulzující DC, záporná', 1);  -- X_1_PULSE_NEG__ms
INSERT INTO Lang VALUES (144, 't\/Δ\/ at 2×I\/ΔN\/, pulsating DC, positive', 't\/Δ\/ bei 2×I\/ΔN\/, pulsierender Gleichstrom, positiv', 't\/Δ\/ a 2×I\/ΔN\/, DC pulsante, positiva', 't\/Δ\/ při 2×I\/ΔN\/, pulzující DC, kladná', 1);  -- X_2_PULSE_POS__ms
INSERT INTO Lang VALUES (145, 't\/Δ\/ at 2×I\/ΔN\/, pulsating DC, negative', 't\/Δ\/ bei 2×I\/ΔN\/, pulsierender Gleichstrom, negativ', 't\/Δ\/ a 2×I\/ΔN\/, DC pulsante, negativa', 't\/Δ\/ při 2×I\/ΔN\/, pulzující DC, záporná', 1);  -- X_2_PULSE_NEG__ms
INSERT INTO Lang VALUES (146, 't\/Δ\/ at 5×I\/ΔN\/, pulsating DC, positive', 't\/Δ\/ bei 5×I\/ΔN\/, pulsierender Gleichstrom, positiv', 't\/Δ\/ a 5×I\/ΔN\/, DC pulsante, positiva', 't\/Δ\/ při 5×I\/ΔN\/, pulzující DC, kladná', 1);  -- X_5_PULSE_POS__ms
INSERT INTO Lang VALUES (147, 't\/Δ\/ at 5×I\/ΔN\/, pulsating DC, negative', 't\/Δ\/ bei 5×I\/ΔN\/, pulsierender Gleichstrom, negativ', 't\/Δ\/ a 5×I\/ΔN\/, DC pulsante, negativa', 't\/Δ\/ při 5×I\/ΔN\/, pulzující DC, záporná', 1);  -- X_5_PULSE_NEG__ms
INSERT INTO Lang VALUES (148, 't\/Δ\/ at 2×I\/ΔN\/, smooth DC, positive', 't\/Δ\/ bei 2×I\/ΔN\/, glatter Gleichstrom, positiv', 't\/Δ\/ a 2×I\/ΔN\/, DC livellata, positiva', 't\/Δ\/ při 2×I\/ΔN\/, hladký DC, kladná', 1);  -- X_2_DC_POS__ms
INSERT INTO Lang VALUES (149, 't\/Δ\/ at 2×I\/ΔN\/, smooth DC, negative', 't\/Δ\/ bei 2×I\/ΔN\/, glatter Gleichstrom, negativ', 't\/Δ\/ a 2×I\/ΔN\/, DC livellata, negativa', 't\/Δ\/ při 2×I\/ΔN\/, hladký DC, záporná', 1);  -- X_2_DC_NEG__ms
INSERT INTO Lang VALUES (150, 't\/Δ\/ at 4×I\/ΔN\/, smooth DC, positive', 't\/Δ\/ bei 4×I\/ΔN\/, glatter Gleichstrom, positiv', 't\/Δ\/ a 4×I\/ΔN\/, DC livellata, positiva', 't\/Δ\/ při 4×I\/ΔN\/, hladký DC, kladná', 1);  -- X_4_DC_POS__ms
INSERT INTO Lang VALUES (151, 't\/Δ\/ at 4×I\/ΔN\/, smooth DC, negative', 't\/Δ\/ bei 4×I\/ΔN\/, glatter Gleichstrom, negativ', 't\/Δ\/ a 4×I\/ΔN\/, DC livellata, negativa', 't\/Δ\/ při 4×I\/ΔN\/, hladký DC, záporná', 1);  -- X_4_DC_NEG__ms
INSERT INTO Lang VALUES (152, 't\/Δ\/ at 10×I\/ΔN\/, smooth DC, positive', 't\/Δ\/ bei 10×I\/ΔN\/, glatter Gleichstrom, positiv', 't\/Δ\/ a 10×I\/ΔN\/, DC livellata, positiva', 't\/Δ\/ při 10×I\/ΔN\/, hladký DC, kladná', 1);  -- X_10_DC_POS__ms
INSERT INTO Lang VALUES (153, 't\/Δ\/ at 10×I\/ΔN\/, smooth DC, negative', 't\/Δ\/ bei 10×I\/ΔN\/, glatter Gleichstrom, negativ', 't\/Δ\/ a 10×I\/ΔN\/, DC livellata, negativa', 't\/Δ\/ při 10×I\/ΔN\/, hladký DC, záporná', 1);  -- X_10_DC_NEG__ms
INSERT INTO Lang VALUES (154, 'Trusted', 'Vertrauenswürdig', 'Attendibile', 'Důvěryhodné', 1);  -- TRUSTED
INSERT INTO Lang VALUES (155, 'Phase', 'Phase', 'Fase', 'Fáze', 1);  -- PHASE
INSERT INTO Lang VALUES (156, 'Trip time t, AC', 'Auslösezeit t, AC', 'Tempo di intervento t, AC', 'Vybavovací čas t, AC', 1);  -- TIME_SINUS_S
INSERT INTO Lang VALUES (157, 'Trip time t, smooth DC', 'Auslösezeit t, glatter Gleichstrom', 'Tempo di intervento t, DC livellata', 'Vybavovací čas t, hladký DC', 1);  -- TIME_DC_S
INSERT INTO Lang VALUES (158, 'Start resistance', 'Startwiderstand', 'Resistenza iniziale', 'Počáteční odpor', 1);  -- RCD_IMD_R_START
INSERT INTO Lang VALUES (159, 'Trip time t\/A\/, pulsating DC', 'Auslösezeit t\/A\/, pulsierender Gleichstrom', 'Tempo di intervento t\/A\/, DC pulsante', 'Vybavovací čas t\/A\/, pulzující DC', 1);  -- t_PULSE__ms
INSERT INTO Lang VALUES (160, 'Trip time t\/A\/, AC', 'Auslösezeit t\/A\/, AC', 'Tempo di intervento t\/A\/, AC', 'Vybavovací čas t\/A\/, AC', 1);  -- t_AC__ms
INSERT INTO Lang VALUES (161, 'Trip time t\/A\/, smooth DC', 'Auslösezeit t\/A\/, glatter Gleichstrom', 'Tempo di intervento t\/A\/, DC livellata', 'Vybavovací čas t\/A\/, hladký DC', 1);  -- t_DC__msX
INSERT INTO Lang VALUES (162, 'Residual current (RCM)', 'Differenzstrom (RCM)', 'Corrente differenziale (RCM)', 'Reziduální proud (RCM)', 1);  -- CURRENT_RCM
INSERT INTO Lang VALUES (163, 'Load type', 'Lastart', 'Tipo di carico', 'Typ zátěže', 1);  -- LOAD_TYPE
INSERT INTO Lang VALUES (164, 'Time at test voltage', 'Zeit bei Prüfspannung', 'Tempo alla tensione di prova', 'Doba při zkušebním napětí', 1);  -- T_ON
INSERT INTO Lang VALUES (165, 'Rise time', 'Anstiegszeit', 'Tempo di salita', 'Doba náběhu', 1);  -- T_RISE
INSERT INTO Lang VALUES (166, 'Fall time', 'Abfallzeit', 'Tempo di discesa', 'Doba poklesu', 1);  -- T_FALL
INSERT INTO Lang VALUES (167, 'Current limit', 'Strombegrenzung', 'Limite di corrente', 'Proudové omezení', 1);  -- CURRENT_LIMIT
INSERT INTO Lang VALUES (168, 'Default client', 'Standardkunde', 'Cliente predefinito', 'Výchozí zákazník', 1);  -- DEFAULT_CLIENT
INSERT INTO Lang VALUES (169, 'The instrument is no longer connected.', 'Das Prüfgerät ist nicht mehr angeschlossen.', 'Lo strumento non è più collegato.', 'Přístroj již není připojen.', 1);  -- DEVICE_NO_LONGER_PRESENT
INSERT INTO Lang VALUES (170, 'Report settings', 'Berichtseinstellungen', 'Impostazioni del rapporto', 'Nastavení protokolu', 1);  -- REPORT_SETTINGS
INSERT INTO Lang VALUES (171, 'Save as PDF', 'Als PDF speichern', 'Salva come PDF', 'Uložit jako PDF', 1);  -- SAVE_TO_PDF
INSERT INTO Lang VALUES (172, 'No auto test selected.', 'Keine Prüfsequenz ausgewählt.', 'Nessuna sequenza selezionata.', 'Není vybrána žádná sekvence.', 1);  -- NO_AUTO_SELECTED
INSERT INTO Lang VALUES (173, 'Contractor''s address', 'Anschrift des Auftragnehmers', 'Indirizzo dell''esecutore', 'Adresa zhotovitele', 1);  -- CONTRACTOR_ADDRESS
INSERT INTO Lang VALUES (174, 'Inspector', 'Prüfer', 'Tecnico verificatore', 'Revizní technik', 1);  -- TEST_ENGINEER
INSERT INTO Lang VALUES (175, 'Statement', 'Erklärung', 'Dichiarazione', 'Prohlášení', 1);  -- STATEMENT
INSERT INTO Lang VALUES (176, 'Change logo', 'Logo ändern', 'Cambia logo', 'Změnit logo', 1);  -- CHANGE_LOGO
INSERT INTO Lang VALUES (177, 'Choose file', 'Datei auswählen', 'Scegli file', 'Vybrat soubor', 1);  -- CHOOSE_FILE
INSERT INTO Lang VALUES (178, 'Client ID', 'Kundennummer', 'Codice cliente', 'Číslo zákazníka', 1);  -- CLIENT_ID
INSERT INTO Lang VALUES (179, 'Report number', 'Berichtsnummer', 'Numero del rapporto', 'Číslo protokolu', 1);  -- REPORT_NUMBER
INSERT INTO Lang VALUES (180, 'Order number', 'Auftragsnummer', 'Numero d''ordine', 'Číslo zakázky', 1);  -- ORDER_NUMBER
INSERT INTO Lang VALUES (181, 'Client''s address', 'Anschrift des Kunden', 'Indirizzo del cliente', 'Adresa zákazníka', 1);  -- CLIENT_ADDRESS
INSERT INTO Lang VALUES (182, 'Type of equipment', 'Art des Betriebsmittels', 'Tipo di apparecchiatura', 'Druh zařízení', 1);  -- TYPE_OF_EQUIPMENT
INSERT INTO Lang VALUES (183, 'Reason for the test', 'Prüfanlass', 'Motivo della verifica', 'Důvod zkoušky', 1);  -- REASON_FOR_THE_TEST
INSERT INTO Lang VALUES (184, 'Initial verification', 'Erstprüfung', 'Prima verifica', 'Výchozí revize', 1);  -- FIRST_INSPECTION
INSERT INTO Lang VALUES (185, 'After service or repair', 'Nach Wartung oder Instandsetzung', 'Dopo manutenzione o riparazione', 'Po servisu nebo opravě', 1);  -- SERVICE_REPAIR
INSERT INTO Lang VALUES (186, 'Periodic inspection', 'Wiederholungsprüfung', 'Verifica periodica', 'Pravidelná revize', 1);  -- PERIODIC_TEST
INSERT INTO Lang VALUES (187, 'Tested in accordance with', 'Geprüft nach', 'Verificato secondo', 'Zkoušeno podle', 1);  -- TEST_IN_ACCORDANCE_WITH
INSERT INTO Lang VALUES (188, 'Instruments used', 'Verwendete Messgeräte', 'Strumenti utilizzati', 'Použité přístroje', 1);  -- USED_INSTRUMENTS
INSERT INTO Lang VALUES (189, 'Model', 'Modell', 'Modello', 'Model', 1);  -- MODEL
INSERT INTO Lang VALUES (190, 'Serial number', 'Seriennummer', 'Numero di serie', 'Výrobní číslo', 1);  -- SERIAL_NUMBER
INSERT INTO Lang VALUES (191, 'Start of testing', 'Prüfbeginn', 'Inizio delle prove', 'Zahájení zkoušek', 1);  -- START_OF_TESTING
INSERT INTO Lang VALUES (192, 'End of testing', 'Prüfende', 'Fine delle prove', 'Ukončení zkoušek', 1);  -- END_OF_TESTING
INSERT INTO Lang VALUES (193, 'Client''s representative', 'Vertreter des Kunden', 'Rappresentante del cliente', 'Zástupce zákazníka', 1);  -- CLIENT_REPRESENTATIVE
INSERT INTO Lang VALUES (194, 'Date of next inspection', 'Nächster Prüftermin', 'Data della prossima verifica', 'Datum příští revize', 1);  -- DATE_OF_NEXT_INSPECTION
INSERT INTO Lang VALUES (195, 'Method of labelling', 'Art der Kennzeichnung', 'Metodo di etichettatura', 'Způsob označení', 1);  -- METHOD_OF_LABELING
INSERT INTO Lang VALUES (196, 'Pass/fail labels', 'Prüfplaketten bestanden/nicht bestanden', 'Etichette superato/non superato', 'Štítky vyhovuje/nevyhovuje', 1);  -- PASS_FAIL_TAGS
INSERT INTO Lang VALUES (197, 'Barcode labels', 'Barcode-Etiketten', 'Etichette con codice a barre', 'Štítky s čárovým kódem', 1);  -- BARCODED_TAGS
INSERT INTO Lang VALUES (198, 'Test results', 'Prüfergebnisse', 'Risultati delle prove', 'Výsledky zkoušek', 1);  -- TEST_RESULTS
INSERT INTO Lang VALUES (199, 'No faults found', 'Keine Mängel festgestellt', 'Nessun difetto riscontrato', 'Nebyly zjištěny žádné závady', 1);  -- NO_FAULTS_FOUND
INSERT INTO Lang VALUES (200, 'Faults found', 'Mängel festgestellt', 'Difetti riscontrati', 'Byly zjištěny závady', 1);  -- FAULTS_FOUND
INSERT INTO Lang VALUES (201, 'Inspection and test results', 'Ergebnisse der Besichtigung und Prüfung', 'Risultati dell''esame a vista e delle prove', 'Výsledky prohlídky a zkoušek', 1);  -- INSPECTION_AND_TEST_RESULTS
INSERT INTO Lang VALUES (202, 'Notes', 'Hinweise', 'Note', 'Doplňující poznámky', 1);  -- NOTES
INSERT INTO Lang VALUES (203, 'Signature', 'Unterschrift', 'Firma', 'Podpis', 1);  -- SIGNATURE
INSERT INTO Lang VALUES (204, 'Operator', 'Bediener', 'Operatore', 'Obsluha', 1);  -- OPERATOR
INSERT INTO Lang VALUES (205, 'The client has been informed of the results.', 'Der Kunde wurde über die Ergebnisse informiert.', 'Il cliente è stato informato dei risultati.', 'Zákazník byl seznámen s výsledky.', 1);  -- CLIENT_INFORMED_OF_RESULTS
INSERT INTO Lang VALUES (206, 'The client has been informed of the condition of the equipment.', 'Der Kunde wurde über den Zustand der Betriebsmittel informiert.', 'Il cliente è stato informato dello stato delle apparecchiature.', 'Zákazník byl seznámen se stavem zařízení.', 1);  -- CLIENT_INFORMED_OF_STATE
INSERT INTO Lang VALUES (207, 'The electrical equipment was tested in accordance with', 'Die elektrische Ausrüstung wurde geprüft nach', 'L''equipaggiamento elettrico è stato verificato secondo', 'Elektrické zařízení bylo zkoušeno podle', 1);  -- ELECTRICAL_EQUIPMENT_WAS_TESTED_IN_ACCORDANCE_WITH
INSERT INTO Lang VALUES (208, 'Faulty equipment has been recorded and marked.', 'Mangelhafte Betriebsmittel wurden dokumentiert und gekennzeichnet.', 'Le apparecchiature difettose sono state registrate e contrassegnate.', 'Vadná zařízení byla zaznamenána a označena.', 1);  -- FAULTY_EQUIPMENT_PROPERLY_NOTED
INSERT INTO Lang VALUES (209, 'General information', 'Allgemeine Angaben', 'Informazioni generali', 'Obecné údaje', 1);  -- GENERAL_INFORMATION
INSERT INTO Lang VALUES (210, 'Description', 'Beschreibung', 'Descrizione', 'Popis', 1);  -- DESCRIPTION_TITLE
INSERT INTO Lang VALUES (211, 'Client name', 'Name des Kunden', 'Nome del cliente', 'Název zákazníka', 1);  -- CLIENT_NAME
INSERT INTO Lang VALUES (212, 'Attachments', 'Anlagen', 'Allegati', 'Přílohy', 1);  -- ATTACHMENTS
INSERT INTO Lang VALUES (213, 'Inspection and test report', 'Prüfprotokoll', 'Rapporto di verifica', 'Protokol o revizi a zkouškách', 1);  -- INSPECTION_TEST_REPORT
INSERT INTO Lang VALUES (214, 'Other', 'Sonstiges', 'Altro', 'Jiné', 1);  -- OTHER
INSERT INTO Lang VALUES (215, 'Test environment', 'Prüfumgebung', 'Ambiente di prova', 'Prostředí zkoušky', 1);  -- ENVIRONMENT_TABLE
INSERT INTO Lang VALUES (216, 'Report created on', 'Bericht erstellt am', 'Rapporto creato il', 'Protokol vytvořen dne', 1);  -- REPORT_CREATION_DATE_TIME
INSERT INTO Lang VALUES (217, 'Overall result', 'Gesamtergebnis', 'Esito complessivo', 'Celkový výsledek', 1);  -- OVERALL
INSERT INTO Lang VALUES (218, 'Ambient conditions', 'Umgebungsbedingungen', 'Condizioni ambientali', 'Okolní podmínky', 1);  -- ENVIRONMENT_CONDITIONS
INSERT INTO Lang VALUES (219, 'The report could not be exported.', 'Der Bericht konnte nicht exportiert werden.', 'Impossibile esportare il rapporto.', 'Protokol se nepodařilo exportovat.', 1);  -- ERROR_EXPORTING
INSERT INTO Lang VALUES (220, 'Client settings', 'Kundeneinstellungen', 'Impostazioni del cliente', 'Nastavení zákazníka', 1);  -- CLIENT_SETTINGS
INSERT INTO Lang VALUES (221, 'Save client', 'Kunde speichern', 'Salva cliente', 'Uložit zákazníka', 1);  -- SAVE_CLIENT
INSERT INTO Lang VALUES (222, 'The path does not exist.', 'Der Pfad existiert nicht.', 'Il percorso non esiste.', 'Cesta neexistuje.', 1);  -- PATH_DOES_NOT_EXIST
INSERT INTO Lang VALUES (223, 'Outcome', 'Bewertung', 'Esito', 'Hodnocení', 1);  -- OUTCOME
INSERT INTO Lang VALUES (224, 'Invalid file type.', 'Ungültiger Dateityp.', 'Tipo di file non valido.', 'Neplatný typ souboru.', 1);  -- INVALID_FILE_TYPE
INSERT INTO Lang VALUES (225, 'Imported from', 'Importiert aus', 'Importato da', 'Importováno z', 1);  -- IMPORTED_FROM
INSERT INTO Lang VALUES (226, 'Ramp', 'Rampe', 'Rampa', 'Rampa', 1);  -- RAMP
INSERT INTO Lang VALUES (227, 'Trip time t\/A\/, smooth DC', 'Auslösezeit t\/A\/, glatter Gleichstrom', 'Tempo di intervento t\/A\/, DC livellata', 'Vybavovací čas t\/A\/, hladký DC', 1);  -- T_DC__MS
INSERT INTO Lang VALUES (228, 'Trip current I\/Δ\/, smooth DC', 'Auslösestrom I\/Δ\/, glatter Gleichstrom', 'Corrente di intervento I\/Δ\/, DC livellata', 'Vybavovací proud I\/Δ\/, hladký DC', 1);  -- I_DC_delta__mA
INSERT INTO Lang VALUES (229, 'Trip current I\/Δ\/, AC', 'Auslösestrom I\/Δ\/, AC', 'Corrente di intervento I\/Δ\/, AC', 'Vybavovací proud I\/Δ\/, AC', 1);  -- I_AC_delta__mA
INSERT INTO Lang VALUES (230, 'Type A, selective', 'Typ A, selektiv', 'Tipo A, selettivo', 'Typ A, selektivní', 1);  -- A_S
INSERT INTO Lang VALUES (231, 'Type B, selective', 'Typ B, selektiv', 'Tipo B, selettivo', 'Typ B, selektivní', 1);  -- B_S
INSERT INTO Lang VALUES (232, 't\/Δ\/ at ½×I\/ΔN\/', 't\/Δ\/ bei ½×I\/ΔN\/', 't\/Δ\/ a ½×I\/ΔN\/', 't\/Δ\/ při ½×I\/ΔN\/', 1);  -- Idelta1_2
INSERT INTO Lang VALUES (233, 't\/Δ\/ at 1×I\/ΔN\/', 't\/Δ\/ bei 1×I\/ΔN\/', 't\/Δ\/ a 1×I\/ΔN\/', 't\/Δ\/ při 1×I\/ΔN\/', 1);  -- Idelta1
INSERT INTO Lang VALUES (234, 't\/Δ\/ at 5×I\/ΔN\/', 't\/Δ\/ bei 5×I\/ΔN\/', 't\/Δ\/ a 5×I\/ΔN\/', 't\/Δ\/ při 5×I\/ΔN\/', 1);  -- Idelta5
INSERT INTO Lang VALUES (235, 'Trip time t\/Δ\/, pulsating DC', 'Auslösezeit t\/Δ\/, pulsierender Gleichstrom', 'Tempo di intervento t\/Δ\/, DC pulsante', 'Vybavovací čas t\/Δ\/, pulzující DC', 1);  -- t_PULSE_delta__ms
INSERT INTO Lang VALUES (236, 'Trip current I\/Δ\/, pulsating DC', 'Auslösestrom I\/Δ\/, pulsierender Gleichstrom', 'Corrente di intervento I\/Δ\/, DC pulsante', 'Vybavovací proud I\/Δ\/, pulzující DC', 1);  -- I_PULSE_delta__mA
INSERT INTO Lang VALUES (237, 't\/Δ\/ at 6 mA DC, positive', 't\/Δ\/ bei 6 mA DC, positiv', 't\/Δ\/ a 6 mA DC, positiva', 't\/Δ\/ při 6 mA DC, kladná', 1);  -- X_00_DC6mA_POS__ms
INSERT INTO Lang VALUES (238, 't\/Δ\/ at 6 mA DC, negative', 't\/Δ\/ bei 6 mA DC, negativ', 't\/Δ\/ a 6 mA DC, negativa', 't\/Δ\/ při 6 mA DC, záporná', 1);  -- X_00_DC6mA_NEG__ms
INSERT INTO Lang VALUES (239, 'Page', 'Seite', 'Pagina', 'Strana', 1);  -- PAGE
INSERT INTO Lang VALUES (240, 'Stamp', 'Stempel', 'Timbro', 'Razítko', 1);  -- STAMP
INSERT INTO Lang VALUES (241, 'Position', 'Position', 'Posizione', 'Umístění', 1);  -- POSITION_TITLE
INSERT INTO Lang VALUES (242, 'Czech', 'Tschechisch', 'Ceco', 'Čeština', 1);  -- CZECH
INSERT INTO Lang VALUES (243, 'Save as CSV', 'Als CSV speichern', 'Salva come CSV', 'Uložit jako CSV', 1);  -- SAVE_TO_CSV
INSERT INTO Lang VALUES (244, 'The client file could not be opened', 'Die Kundendatei konnte nicht geöffnet werden', 'Impossibile aprire il file del cliente', 'Soubor klienta se nepodařilo otevřít', 1);  -- CLIENT_FILE_NOT_OPENED
INSERT INTO Lang VALUES (245, 'No instrument found', 'Kein Prüfgerät gefunden', 'Nessuno strumento trovato', 'Nebyl nalezen žádný přístroj', 1);  -- NO_INSTRUMENT_FOUND
INSERT INTO Lang VALUES (246, 'The connection was lost after {} bytes, before the end of the reply.', 'Die Verbindung brach nach {} Bytes ab, vor dem Ende der Antwort.', 'La connessione si è interrotta dopo {} byte, prima della fine della risposta.', 'Spojení se přerušilo po {} bajtech, před koncem odpovědi.', 1);  -- LINK_REASON_HUNG_UP
INSERT INTO Lang VALUES (247, 'The instrument stopped sending after {} bytes, before the end of the reply.', 'Das Prüfgerät hat nach {} Bytes aufgehört zu senden, vor dem Ende der Antwort.', 'Lo strumento ha smesso di inviare dopo {} byte, prima della fine della risposta.', 'Přístroj přestal vysílat po {} bajtech, před koncem odpovědi.', 1);  -- LINK_REASON_SILENT
INSERT INTO Lang VALUES (248, 'No answer came within {} seconds.', 'Innerhalb von {} Sekunden kam keine Antwort.', 'Nessuna risposta entro {} secondi.', 'Do {} sekund nepřišla žádná odpověď.', 1);  -- LINK_REASON_NO_ANSWER
INSERT INTO Lang VALUES (249, 'Given up after {} bytes without the end of the reply.', 'Nach {} Bytes ohne Ende der Antwort abgebrochen.', 'Interrotto dopo {} byte senza la fine della risposta.', 'Přerušeno po {} bajtech bez konce odpovědi.', 1);  -- LINK_REASON_GAVE_UP
INSERT INTO Lang VALUES (250, 'The reply held no data that could be read.', 'Die Antwort enthielt keine lesbaren Daten.', 'La risposta non conteneva dati leggibili.', 'Odpověď neobsahovala žádná čitelná data.', 1);  -- LINK_REASON_UNREADABLE
INSERT INTO Lang VALUES (251, 'The command could not be sent to the instrument.', 'Der Befehl konnte nicht an das Prüfgerät gesendet werden.', 'Non è stato possibile inviare il comando allo strumento.', 'Příkaz se nepodařilo odeslat do přístroje.', 1);  -- LINK_REASON_NOT_SENT
INSERT INTO Lang VALUES (252, 'The report was saved as {}, but no application could open it.', 'Der Bericht wurde als {} gespeichert, aber keine Anwendung konnte ihn öffnen.', 'Il rapporto è stato salvato come {}, ma nessuna applicazione è riuscita ad aprirlo.', 'Protokol byl uložen jako {}, ale žádná aplikace jej nedokázala otevřít.', 1);  -- PDF_NOT_OPENED
INSERT INTO Lang VALUES (253, 'The file {} cannot be used as the logo.', 'Die Datei {} kann nicht als Logo verwendet werden.', 'Il file {} non può essere usato come logo.', 'Soubor {} nelze použít jako logo.', 1);  -- LOGO_NOT_TAKEN
INSERT INTO Lang VALUES (254, 'The file has {} MiB; a logo may have at most 64 MiB.', 'Die Datei hat {} MiB; ein Logo darf höchstens 64 MiB haben.', 'Il file ha {} MiB; un logo può avere al massimo 64 MiB.', 'Soubor má {} MiB; logo smí mít nejvýše 64 MiB.', 1);  -- LOGO_FILE_TOO_LARGE
INSERT INTO Lang VALUES (255, 'No instrument was found. Connect it by USB, switch it on and search again.', 'Es wurde kein Prüfgerät gefunden. Schließen Sie es über USB an, schalten Sie es ein und suchen Sie erneut.', 'Nessuno strumento è stato trovato. Collegarlo tramite USB, accenderlo e cercare di nuovo.', 'Nebyl nalezen žádný přístroj. Připojte jej přes USB, zapněte jej a vyhledejte znovu.', 1);  -- SCAN_FOUND_NOTHING
INSERT INTO Lang VALUES (256, 'The file {} could not be imported.', 'Die Datei {} konnte nicht importiert werden.', 'Impossibile importare il file {}.', 'Soubor {} se nepodařilo importovat.', 1);  -- FILE_NOT_IMPORTED
INSERT INTO Lang VALUES (257, 'The instrument on {} is still sending. Search again in a moment.', 'Das Prüfgerät an {} sendet noch. Suchen Sie in einem Moment erneut.', 'Lo strumento su {} sta ancora trasmettendo. Cercare di nuovo tra un momento.', 'Přístroj na {} ještě odesílá data. Za chvíli vyhledejte znovu.', 1);  -- SCAN_PORT_BUSY
INSERT INTO Lang VALUES (258, 'The image has {} × {} pixels ({} megapixels); a logo may have at most 100 megapixels.', 'Das Bild hat {} × {} Pixel ({} Megapixel); ein Logo darf höchstens 100 Megapixel haben.', 'L''immagine ha {} × {} pixel ({} megapixel); un logo può avere al massimo 100 megapixel.', 'Obrázek má {} × {} pixelů ({} Mpx); logo smí mít nejvýše 100 Mpx.', 1);  -- LOGO_TOO_MANY_PIXELS
INSERT INTO Lang VALUES (259, 'The file name {} does not end in {}.', 'Der Dateiname {} endet nicht auf {}.', 'Il nome del file {} non termina con {}.', 'Název souboru {} nekončí na {}.', 1);  -- EXPECTED_EXTENSION
INSERT INTO Lang VALUES (260, 'The instruments on these ports are still sending: {}. Search again in a moment.', 'Die Prüfgeräte an diesen Anschlüssen senden noch: {}. Suchen Sie in einem Moment erneut.', 'Gli strumenti su queste porte stanno ancora trasmettendo: {}. Cercare di nuovo tra un momento.', 'Přístroje na těchto portech ještě odesílají data: {}. Za chvíli vyhledejte znovu.', 1);  -- SCAN_PORTS_BUSY
INSERT INTO Lang VALUES (261, '{}: instrument still sending', '{}: Prüfgerät sendet noch', '{}: strumento ancora in trasmissione', '{}: přístroj ještě odesílá data', 1);  -- PORT_STILL_SENDING
INSERT INTO Lang VALUES (262, 'The client''s address and representative may hold at most 1 MiB in all; this text is not taken.', 'Anschrift und Vertreter des Kunden dürfen zusammen höchstens 1 MiB umfassen; dieser Text wird nicht übernommen.', 'L''indirizzo e il rappresentante del cliente possono contenere al massimo 1 MiB in tutto; questo testo non viene accettato.', 'Adresa a zástupce zákazníka smějí mít dohromady nejvýše 1 MiB; tento text nebude převzat.', 1);  -- CLIENT_TEXT_TOO_LONG
INSERT INTO Lang VALUES (263, 'The theme setting was not saved and will be lost when the program closes.', 'Die Einstellung des Farbschemas wurde nicht gespeichert und geht beim Beenden des Programms verloren.', 'L''impostazione del tema non è stata salvata e andrà persa alla chiusura del programma.', 'Nastavení motivu nebylo uloženo a po zavření programu bude ztraceno.', 1);  -- THEME_NOT_SAVED
INSERT INTO Lang VALUES (264, 'The report settings (contractor''s address and inspector) were not saved and will be lost when the program closes.', 'Die Berichtseinstellungen (Anschrift des Auftragnehmers und Prüfer) wurden nicht gespeichert und gehen beim Beenden des Programms verloren.', 'Le impostazioni del rapporto (indirizzo dell''esecutore e tecnico verificatore) non sono state salvate e andranno perse alla chiusura del programma.', 'Nastavení protokolu (adresa zhotovitele a revizní technik) nebylo uloženo a po zavření programu bude ztraceno.', 1);  -- REPORT_PREFERENCES_NOT_SAVED
INSERT INTO Lang VALUES (265, 'The new logo was not saved and is not used in reports.', 'Das neue Logo wurde nicht gespeichert und wird in Berichten nicht verwendet.', 'Il nuovo logo non è stato salvato e non viene usato nei rapporti.', 'Nové logo nebylo uloženo a v protokolech se nepoužije.', 1);  -- LOGO_NOT_SAVED
INSERT INTO Lang VALUES (266, 'The client settings were not saved and will be lost when the program closes.', 'Die Kundeneinstellungen wurden nicht gespeichert und gehen beim Beenden des Programms verloren.', 'Le impostazioni del cliente non sono state salvate e andranno perse alla chiusura del programma.', 'Nastavení zákazníka nebylo uloženo a po zavření programu bude ztraceno.', 1);  -- CLIENT_PREFERENCES_NOT_SAVED

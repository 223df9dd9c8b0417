-- Texts of the instrument's own text ids, one row per id.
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

INSERT INTO Lang VALUES (219, 'English', NULL, NULL, NULL, 0);  -- T_eng
INSERT INTO Lang VALUES (220, 'Deutsch', NULL, NULL, NULL, 0);  -- T_ger
INSERT INTO Lang VALUES (221, 'Italiano', NULL, NULL, NULL, 0);  -- T_ita
INSERT INTO Lang VALUES (222, 'Čeština', NULL, NULL, NULL, 0);  -- T_cze
INSERT INTO Lang VALUES (325, 'Date and time', 'Datum und Uhrzeit', 'Data e ora', 'Datum a čas', 1);  -- T_dateTime
INSERT INTO Lang VALUES (326, 'Date', 'Datum', 'Data', 'Datum', 1);  -- T_DATE
INSERT INTO Lang VALUES (334, 'Place', 'Ort', 'Luogo', 'Místo', 1);  -- T_LOCATION
INSERT INTO Lang VALUES (335, 'Name', 'Name', 'Nome', 'Název', 1);  -- T_NAME
INSERT INTO Lang VALUES (336, 'Value', 'Wert', 'Valore', 'Hodnota', 1);  -- T_VALUE
INSERT INTO Lang VALUES (638, 'Protective conductor R\/PE\/', 'Schutzleiter R\/PE\/', 'Conduttore di protezione R\/PE\/', 'Ochranný vodič R\/PE\/', 1);  -- T_Rpe
INSERT INTO Lang VALUES (639, 'Insulation resistance R\/ISO\/', 'Isolationswiderstand R\/ISO\/', 'Resistenza di isolamento R\/ISO\/', 'Izolační odpor R\/ISO\/', 1);  -- T_Riso
INSERT INTO Lang VALUES (640, 'Loop impedance Z\/S\/', 'Schleifenimpedanz Z\/S\/', 'Impedenza dell''anello Z\/S\/', 'Impedance smyčky Z\/S\/', 1);  -- T_Loop
INSERT INTO Lang VALUES (641, 'Leakage current', 'Ableitstrom', 'Corrente di dispersione', 'Unikající proud', 1);  -- T_Ileak
INSERT INTO Lang VALUES (642, 'Residual current device (RCD)', 'Fehlerstrom-Schutzeinrichtung (RCD)', 'Interruttore differenziale (RCD)', 'Proudový chránič (RCD)', 1);  -- T_Rcd
INSERT INTO Lang VALUES (643, 'Voltage and power', 'Spannung und Leistung', 'Tensione e potenza', 'Napětí a výkon', 1);  -- T_Up
INSERT INTO Lang VALUES (644, 'Residual voltage', 'Restspannung', 'Tensione residua', 'Zbytkové napětí', 1);  -- T_Ures
INSERT INTO Lang VALUES (645, 'Voltage drop', 'Spannungsfall', 'Caduta di tensione', 'Úbytek napětí', 1);  -- T_Udrop
INSERT INTO Lang VALUES (646, 'High-voltage test', 'Hochspannungsprüfung', 'Prova ad alta tensione', 'Zkouška vysokým napětím', 1);  -- T_HvAdapt
INSERT INTO Lang VALUES (667, 'Visual inspection', 'Sichtprüfung', 'Esame a vista', 'Prohlídka', 1);  -- T_VisualInsp
INSERT INTO Lang VALUES (668, 'Documentation', 'Dokumentation', 'Documentazione', 'Dokumentace', 1);  -- T_Documentation
INSERT INTO Lang VALUES (669, 'Power with current clamp', 'Leistung mit Stromzange', 'Potenza con pinza amperometrica', 'Výkon s proudovými kleštěmi', 1);  -- T_PowerClamp
INSERT INTO Lang VALUES (670, 'Section', 'Abschnitt', 'Sezione', 'Oddíl', 1);  -- T_Header
INSERT INTO Lang VALUES (671, 'Subsection', 'Unterabschnitt', 'Sottosezione', 'Pododdíl', 1);  -- T_SubHeader
INSERT INTO Lang VALUES (672, 'Pass', 'Bestanden', 'Superato', 'Vyhovuje', 1);  -- T_PASS
INSERT INTO Lang VALUES (743, 'Yes', 'Ja', 'Sì', 'Ano', 1);  -- T_YES
INSERT INTO Lang VALUES (744, 'No', 'Nein', 'No', 'Ne', 1);  -- T_NO
INSERT INTO Lang VALUES (847, 'Measurement', 'Messung', 'Misura', 'Měření', 1);  -- T_MEAS
INSERT INTO Lang VALUES (848, 'Mode', 'Modus', 'Modalità', 'Režim', 1);  -- T_MODE
INSERT INTO Lang VALUES (849, 'Connection', 'Anschluss', 'Collegamento', 'Připojení', 1);  -- T_CONN
INSERT INTO Lang VALUES (850, 'Current', 'Strom', 'Corrente', 'Proud', 1);  -- T_CURRENT
INSERT INTO Lang VALUES (851, 'Measuring time', 'Messzeit', 'Tempo di misura', 'Doba měření', 1);  -- T_TIMER
INSERT INTO Lang VALUES (852, 'Start level', 'Startwert', 'Livello iniziale', 'Počáteční úroveň', 1);  -- T_START_PERC
INSERT INTO Lang VALUES (853, 'Nominal test voltage', 'Nenn-Prüfspannung', 'Tensione di prova nominale', 'Jmenovité zkušební napětí', 1);  -- T_VOLTAGE_TEST_NOM
INSERT INTO Lang VALUES (854, 'Nominal voltage U\/0\/ (L-PE)', 'Nennspannung U\/0\/ (L-PE)', 'Tensione nominale U\/0\/ (L-PE)', 'Jmenovité napětí U\/0\/ (L-PE)', 1);  -- T_Unom_L_PE
INSERT INTO Lang VALUES (855, 'Nominal voltage U\/n\/ (L-L)', 'Nennspannung U\/n\/ (L-L)', 'Tensione nominale U\/n\/ (L-L)', 'Jmenovité napětí U\/n\/ (L-L)', 1);  -- T_Unom_L_L
INSERT INTO Lang VALUES (856, 'Nominal voltage, auxiliary circuit', 'Nennspannung Hilfsstromkreis', 'Tensione nominale circuito ausiliario', 'Jmenovité napětí pomocného obvodu', 1);  -- T_Unom_AUX_L_L
INSERT INTO Lang VALUES (859, 'Minimum time', 'Mindestzeit', 'Tempo minimo', 'Minimální doba', 1);  -- T_MIN_TIME
INSERT INTO Lang VALUES (860, 'Test current under load', 'Prüfstrom unter Last', 'Corrente di prova sotto carico', 'Zkušební proud při zatížení', 1);  -- T_CURRENT_TEST_LOAD
INSERT INTO Lang VALUES (861, 'Test current', 'Prüfstrom', 'Corrente di prova', 'Zkušební proud', 1);  -- T_CURRENT_TEST
INSERT INTO Lang VALUES (862, 'Safety factor', 'Sicherheitsfaktor', 'Fattore di sicurezza', 'Bezpečnostní koeficient', 1);  -- T_SAFETY_FACTOR
INSERT INTO Lang VALUES (863, 'Type of earthing system', 'Netzform', 'Sistema di distribuzione', 'Typ sítě', 1);  -- T_MAINS_SYSTEM
INSERT INTO Lang VALUES (864, 'Frequency', 'Frequenz', 'Frequenza', 'Kmitočet', 1);  -- T_FREQUENCY
INSERT INTO Lang VALUES (865, 'Nominal current', 'Nennstrom', 'Corrente nominale', 'Jmenovitý proud', 1);  -- T_CURRENT_NOM
INSERT INTO Lang VALUES (866, 'Voltage limit', 'Spannungsgrenzwert', 'Limite di tensione', 'Mezní napětí', 1);  -- T_LIMIT_U
INSERT INTO Lang VALUES (867, 'Time limit', 'Zeitgrenzwert', 'Limite di tempo', 'Mezní doba', 1);  -- T_LIMIT_T
INSERT INTO Lang VALUES (868, 'Limit mode', 'Grenzwertmodus', 'Modalità del limite', 'Režim mezní hodnoty', 1);  -- T_LIMIT_MODE
INSERT INTO Lang VALUES (869, 'Connection via socket', 'Anschluss über Steckdose', 'Collegamento tramite presa', 'Připojení přes zásuvku', 1);  -- T_CONN_SOCKET
INSERT INTO Lang VALUES (870, 'Polarity', 'Polarität', 'Polarità', 'Polarita', 1);  -- T_POL
INSERT INTO Lang VALUES (871, 'Mains type (adapter)', 'Netzart (Adapter)', 'Tipo di rete (adattatore)', 'Typ sítě (adaptér)', 1);  -- T_TPA_MAINS_TYPE
INSERT INTO Lang VALUES (872, 'DC supply mode', 'Modus DC-Versorgung', 'Modalità alimentazione DC', 'Režim stejnosměrného napájení', 1);  -- T_MODE_DC_SUPPLY
INSERT INTO Lang VALUES (873, 'Welding voltage mode', 'Modus Schweißspannung', 'Modalità tensione di saldatura', 'Režim svařovacího napětí', 1);  -- T_MODE_U_WELD
INSERT INTO Lang VALUES (874, 'No-load voltage U\/0\/ (welding)', 'Leerlaufspannung U\/0\/ (Schweißen)', 'Tensione a vuoto U\/0\/ (saldatura)', 'Napětí naprázdno U\/0\/ (svařování)', 1);  -- T_U_NOM_U0_WELD
INSERT INTO Lang VALUES (875, 'Nominal DC supply voltage', 'Nennspannung DC-Versorgung', 'Tensione nominale di alimentazione DC', 'Jmenovité stejnosměrné napájecí napětí', 1);  -- T_VOLTAGE_NOM_DC_SUPPLY
INSERT INTO Lang VALUES (876, 'Nominal welding voltage', 'Nenn-Schweißspannung', 'Tensione nominale di saldatura', 'Jmenovité svařovací napětí', 1);  -- T_U_NOM_WELD
INSERT INTO Lang VALUES (877, 'Start voltage', 'Startspannung', 'Tensione iniziale', 'Počáteční napětí', 1);  -- T_U_Start
INSERT INTO Lang VALUES (878, 'Stop voltage', 'Endspannung', 'Tensione finale', 'Koncové napětí', 1);  -- T_U_Stop
INSERT INTO Lang VALUES (879, 'Trip current', 'Auslösestrom', 'Corrente di intervento', 'Vybavovací proud', 1);  -- T_I_TRIP
INSERT INTO Lang VALUES (880, 'Voltage', 'Spannung', 'Tensione', 'Napětí', 1);  -- T_VOLTAGE
INSERT INTO Lang VALUES (881, 'RCD/IMD mode', 'Modus RCD/IMD', 'Modalità RCD/IMD', 'Režim RCD/IMD', 1);  -- T_RCD_IMD_MODE
INSERT INTO Lang VALUES (882, 'Fault resistance R\/F\/', 'Fehlerwiderstand R\/F\/', 'Resistenza di guasto R\/F\/', 'Poruchový odpor R\/F\/', 1);  -- T_RCD_IMD_R_F
INSERT INTO Lang VALUES (883, 'Type', 'Typ', 'Tipo', 'Typ', 1);  -- T_TYPE
INSERT INTO Lang VALUES (884, 'Multiple of I\/ΔN\/', 'Vielfaches von I\/ΔN\/', 'Multiplo di I\/ΔN\/', 'Násobek I\/ΔN\/', 1);  -- T_MULT
INSERT INTO Lang VALUES (885, 'Instruction text', 'Anweisungstext', 'Testo dell''istruzione', 'Text pokynu', 1);  -- T_INSTRUCTION
INSERT INTO Lang VALUES (886, 'Overvoltage category', 'Überspannungskategorie', 'Categoria di sovratensione', 'Kategorie přepětí', 1);  -- T_CAT_RATING
INSERT INTO Lang VALUES (887, 'Touch voltage limit U\/L\/', 'Grenze der Berührungsspannung U\/L\/', 'Tensione di contatto limite U\/L\/', 'Mezní dotykové napětí U\/L\/', 1);  -- T_CONTACT_VOLTAGE
INSERT INTO Lang VALUES (888, 'Maximum current', 'Maximaler Strom', 'Corrente massima', 'Maximální proud', 1);  -- T_MAX_CURRENT
INSERT INTO Lang VALUES (889, 'Maximum power', 'Maximale Leistung', 'Potenza massima', 'Maximální výkon', 1);  -- T_MAX_POWER
INSERT INTO Lang VALUES (890, 'Pressure', 'Druck', 'Pressione', 'Tlak', 1);  -- T_PRESSURE
INSERT INTO Lang VALUES (891, 'Time mode', 'Zeitmodus', 'Modalità tempo', 'Časový režim', 1);  -- T_TIME_MODE
INSERT INTO Lang VALUES (892, 'Nominal test voltage U\/T\/', 'Nenn-Prüfspannung U\/T\/', 'Tensione di prova nominale U\/T\/', 'Jmenovité zkušební napětí U\/T\/', 1);  -- T_Utestnom
INSERT INTO Lang VALUES (893, 'RCM type', 'RCM-Typ', 'Tipo di RCM', 'Typ RCM', 1);  -- T_TYPE_RCM
INSERT INTO Lang VALUES (894, 'Supply connection', 'Netzanschluss', 'Collegamento alla rete', 'Připojení k síti', 1);  -- T_CONNECTION
INSERT INTO Lang VALUES (895, 'Protection class', 'Schutzklasse', 'Classe di protezione', 'Třída ochrany', 1);  -- T_PROTECTION_CLASS
INSERT INTO Lang VALUES (896, 'Temperature', 'Temperatur', 'Temperatura', 'Teplota', 1);  -- T_TEMPERATURE
INSERT INTO Lang VALUES (897, 'Humidity', 'Luftfeuchte', 'Umidità', 'Vlhkost', 1);  -- T_HUMIDITY
INSERT INTO Lang VALUES (898, 'Altitude', 'Höhe über NN', 'Altitudine', 'Nadmořská výška', 1);  -- T_ALTITUDE
INSERT INTO Lang VALUES (899, 'Nominal voltage U\/0\/ (L-N)', 'Nennspannung U\/0\/ (L-N)', 'Tensione nominale U\/0\/ (L-N)', 'Jmenovité napětí U\/0\/ (L-N)', 1);  -- T_U_NOM_L_N
INSERT INTO Lang VALUES (900, 'Nominal voltage to earth (L-L)', 'Nennspannung gegen Erde (L-L)', 'Tensione nominale verso terra (L-L)', 'Jmenovité napětí proti zemi (L-L)', 1);  -- T_U_NOM_EARTH_L_L
INSERT INTO Lang VALUES (901, 'Nominal voltage to earth (L-N)', 'Nennspannung gegen Erde (L-N)', 'Tensione nominale verso terra (L-N)', 'Jmenovité napětí proti zemi (L-N)', 1);  -- T_U_NOM_EARTH_L_N
INSERT INTO Lang VALUES (902, 'Length', 'Länge', 'Lunghezza', 'Délka', 1);  -- T_LIMIT_LENGTH
INSERT INTO Lang VALUES (903, 'Material', 'Material', 'Materiale', 'Materiál', 1);  -- T_LIMIT_MATERIAL
INSERT INTO Lang VALUES (904, 'Cross-section', 'Querschnitt', 'Sezione', 'Průřez', 1);  -- T_LIMIT_SECTION
INSERT INTO Lang VALUES (905, 'Tolerance', 'Toleranz', 'Tolleranza', 'Tolerance', 1);  -- T_LIMIT_TOLERANCE
INSERT INTO Lang VALUES (906, 'Nominal current I\/n\/', 'Nennstrom I\/n\/', 'Corrente nominale I\/n\/', 'Jmenovitý proud I\/n\/', 1);  -- T_I_NOM
INSERT INTO Lang VALUES (907, 'Copper', 'Kupfer', 'Rame', 'Měď', 1);  -- T_MAT_CU
INSERT INTO Lang VALUES (908, 'Aluminium', 'Aluminium', 'Alluminio', 'Hliník', 1);  -- T_MAT_AL
INSERT INTO Lang VALUES (909, 'Voltage U', 'Spannung U', 'Tensione U', 'Napětí U', 1);  -- T_U
INSERT INTO Lang VALUES (910, 'of U\/n\/', 'von U\/n\/', 'di U\/n\/', 'z U\/n\/', 1);  -- T_OF_Unom
INSERT INTO Lang VALUES (911, 'Touch voltage U\/F\/', 'Berührungsspannung U\/F\/', 'Tensione di contatto U\/F\/', 'Dotykové napětí U\/F\/', 1);  -- T_UF
INSERT INTO Lang VALUES (912, 'Automatic', 'Automatik', 'Automatico', 'Automaticky', 1);  -- T_AUTO
INSERT INTO Lang VALUES (913, 'Insulation monitoring device (IMD)', 'Isolationsüberwachung (IMD)', 'Dispositivo di controllo dell''isolamento (IMD)', 'Hlídač izolačního stavu (IMD)', 1);  -- T_IMD
INSERT INTO Lang VALUES (914, 'RCM', NULL, NULL, NULL, 0);  -- T_RCM
INSERT INTO Lang VALUES (915, 'Burn-through', 'Durchbrennen', 'Bruciatura', 'Propálení', 1);  -- T_BURN
INSERT INTO Lang VALUES (916, 'Pulse trip', 'Impulsauslösung', 'Intervento a impulsi', 'Pulzní vybavení', 1);  -- T_PULSE_TRIP
INSERT INTO Lang VALUES (917, 'R\/INS\/ ramp', 'R\/INS\/-Rampe', 'Rampa R\/INS\/', 'Rampa R\/INS\/', 1);  -- T_RINS_RAMP
INSERT INTO Lang VALUES (918, 'RCD ramp', 'RCD-Rampe', 'Rampa RCD', 'Rampa RCD', 1);  -- T_RCD_RAMP
INSERT INTO Lang VALUES (919, 'Voltmeter', 'Voltmeter', 'Voltmetro', 'Voltmetr', 1);  -- T_VMETERS
INSERT INTO Lang VALUES (920, 'Load current with clamp', 'Laststrom mit Zange', 'Corrente di carico con pinza', 'Zatěžovací proud s kleštěmi', 1);  -- T_ILOAD_CLAMP
INSERT INTO Lang VALUES (921, 'L\/1\//L\/2\//L\/3\//N', NULL, NULL, NULL, 0);  -- T_CONN_L1_L2_L3_N
INSERT INTO Lang VALUES (922, 'L\/1\//L\/2\//L\/3\/', NULL, NULL, NULL, 0);  -- T_CONN_L1_L2_L3
INSERT INTO Lang VALUES (923, 'Compensation', 'Kompensation', 'Compensazione', 'Kompenzace', 1);  -- T_COMP
INSERT INTO Lang VALUES (925, 'Reference impedance Z\/REF\/', 'Bezugsimpedanz Z\/REF\/', 'Impedenza di riferimento Z\/REF\/', 'Referenční impedance Z\/REF\/', 1);  -- T_Zref
INSERT INTO Lang VALUES (926, 'RCD automatic test', 'RCD-Automatikprüfung', 'Prova automatica RCD', 'Automatická zkouška RCD', 1);  -- T_RCD_AUTO
INSERT INTO Lang VALUES (927, 'Voltage drop ΔU', 'Spannungsfall ΔU', 'Caduta di tensione ΔU', 'Úbytek napětí ΔU', 1);  -- T_Udrop_MAIN_RES
INSERT INTO Lang VALUES (928, 'Maximum discharge time', 'Maximale Entladezeit', 'Tempo di scarica massimo', 'Maximální doba vybití', 1);  -- T_RES_MAX__s
INSERT INTO Lang VALUES (929, 'Created by', 'Erstellt von', 'Creato da', 'Vytvořil', 1);  -- T_CREATED_BY
INSERT INTO Lang VALUES (930, 'Created on', 'Erstellt am', 'Creato il', 'Vytvořeno dne', 1);  -- T_CREATED_ON
INSERT INTO Lang VALUES (931, 'Machine code', 'Maschinencode', 'Codice macchina', 'Kód stroje', 1);  -- T_MACHINE_CODE
INSERT INTO Lang VALUES (932, 'Client code', 'Kundencode', 'Codice cliente', 'Kód zákazníka', 1);  -- T_CLIENT_CODE
INSERT INTO Lang VALUES (933, 'Client name', 'Kundenname', 'Nome del cliente', 'Název zákazníka', 1);  -- T_CLIENT_NAME
INSERT INTO Lang VALUES (934, 'Test environment', 'Prüfumgebung', 'Ambiente di prova', 'Prostředí zkoušky', 1);  -- T_ENVIRONMENT_TABLE
INSERT INTO Lang VALUES (935, 'Responsible inspectors', 'Verantwortliche Prüfer', 'Tecnici responsabili', 'Odpovědní revizní technici', 1);  -- T_LIST_OF_ACCOUNTABLE_ENGINEERS
INSERT INTO Lang VALUES (2000, 'Resistance', 'Widerstand', 'Resistenza', 'Odpor', 1);  -- Ts_RESISTANCE__Ohm
INSERT INTO Lang VALUES (2001, 'Power', 'Leistung', 'Potenza', 'Výkon', 1);  -- Ts_MAIN_POWER_RES
INSERT INTO Lang VALUES (2002, 'Voltage U\/L-N\/', 'Spannung U\/L-N\/', 'Tensione U\/L-N\/', 'Napětí U\/L-N\/', 1);  -- Ts_MAIN_ULN_RES
INSERT INTO Lang VALUES (2003, 'Voltage U\/AC\/', 'Spannung U\/AC\/', 'Tensione U\/AC\/', 'Napětí U\/AC\/', 1);  -- Ts_U_AC__V
INSERT INTO Lang VALUES (2004, 'Voltage U\/DC\/', 'Spannung U\/DC\/', 'Tensione U\/DC\/', 'Napětí U\/DC\/', 1);  -- Ts_U_DC__V
INSERT INTO Lang VALUES (2005, 'Voltage distortion THD\/U\/', 'Oberschwingungsgehalt THD\/U\/', 'Distorsione armonica THD\/U\/', 'Harmonické zkreslení THD\/U\/', 1);  -- Ts_THD_U__PERC
INSERT INTO Lang VALUES (2006, 'Active power P', 'Wirkleistung P', 'Potenza attiva P', 'Činný výkon P', 1);  -- Ts_P__W
INSERT INTO Lang VALUES (2007, 'Current I\/1\/', 'Strom I\/1\/', 'Corrente I\/1\/', 'Proud I\/1\/', 1);  -- Ts_I1__A
INSERT INTO Lang VALUES (2008, 'Current I', 'Strom I', 'Corrente I', 'Proud I', 1);  -- Ts_I__A
INSERT INTO Lang VALUES (2009, 'Displacement factor cos φ', 'Verschiebungsfaktor cos φ', 'Fattore di spostamento cos φ', 'Účiník cos φ', 1);  -- Ts_COS_PHI
INSERT INTO Lang VALUES (2010, 'Power factor PF', 'Leistungsfaktor PF', 'Fattore di potenza PF', 'Výkonový činitel PF', 1);  -- Ts_PF
INSERT INTO Lang VALUES (2011, 'Reactive power Q', 'Blindleistung Q', 'Potenza reattiva Q', 'Jalový výkon Q', 1);  -- Ts_Q__VAr
INSERT INTO Lang VALUES (2012, 'Zero-sequence unbalance', 'Nullsystem-Unsymmetrie', 'Squilibrio di sequenza zero', 'Nesymetrie netočivé složky', 1);  -- Ts_U_ZSC__PERC
INSERT INTO Lang VALUES (2013, 'Negative-sequence unbalance', 'Gegensystem-Unsymmetrie', 'Squilibrio di sequenza inversa', 'Nesymetrie zpětné složky', 1);  -- Ts_U_NSC__PERC
INSERT INTO Lang VALUES (2014, 'U\/L1-L2\/', NULL, NULL, NULL, 0);  -- Ts_U_L1_L2__V
INSERT INTO Lang VALUES (2015, 'THD\/U L1-L2\/', NULL, NULL, NULL, 0);  -- Ts_THD_U_L1_L2__PERC
INSERT INTO Lang VALUES (2016, 'U\/L2-L3\/', NULL, NULL, NULL, 0);  -- Ts_U_L2_L3__V
INSERT INTO Lang VALUES (2017, 'THD\/U L2-L3\/', NULL, NULL, NULL, 0);  -- Ts_THD_U_L2_L3__PERC
INSERT INTO Lang VALUES (2018, 'U\/L3-L1\/', NULL, NULL, NULL, 0);  -- Ts_U_L3_L1__V
INSERT INTO Lang VALUES (2019, 'THD\/U L3-L1\/', NULL, NULL, NULL, 0);  -- Ts_THD_U_L3_L1__PERC
INSERT INTO Lang VALUES (2020, 'U\/L1-N\/', NULL, NULL, NULL, 0);  -- Ts_U_L1_N__V
INSERT INTO Lang VALUES (2021, 'THD\/U L1-N\/', NULL, NULL, NULL, 0);  -- Ts_THD_U_L1_N__PERC
INSERT INTO Lang VALUES (2022, 'U\/L2-N\/', NULL, NULL, NULL, 0);  -- Ts_U_L2_N__V
INSERT INTO Lang VALUES (2023, 'THD\/U L2-N\/', NULL, NULL, NULL, 0);  -- Ts_THD_U_L2_N__PERC
INSERT INTO Lang VALUES (2024, 'U\/L3-N\/', NULL, NULL, NULL, 0);  -- Ts_U_L3_N__V
INSERT INTO Lang VALUES (2025, 'THD\/U L3-N\/', NULL, NULL, NULL, 0);  -- Ts_THD_U_L3_N__PERC
INSERT INTO Lang VALUES (2026, 'Frequency f', 'Frequenz f', 'Frequenza f', 'Kmitočet f', 1);  -- Ts_f__Hz
INSERT INTO Lang VALUES (2027, 'Maximum voltage U\/AC\/', 'Maximale Spannung U\/AC\/', 'Tensione massima U\/AC\/', 'Maximální napětí U\/AC\/', 1);  -- Ts_U_AC_MAX__V
INSERT INTO Lang VALUES (2028, 'Maximum voltage U\/DC\/', 'Maximale Spannung U\/DC\/', 'Tensione massima U\/DC\/', 'Maximální napětí U\/DC\/', 1);  -- Ts_U_DC_MAX__V
INSERT INTO Lang VALUES (2029, 'Ripple voltage', 'Brummspannung', 'Tensione di ondulazione', 'Zvlnění napětí', 1);  -- Ts_VOLTAGE_RIPPLE__V
INSERT INTO Lang VALUES (2030, 'Maximum voltage', 'Maximale Spannung', 'Tensione massima', 'Maximální napětí', 1);  -- Ts_VOLTAGE_MAX__V
INSERT INTO Lang VALUES (2031, 'Minimum voltage', 'Minimale Spannung', 'Tensione minima', 'Minimální napětí', 1);  -- Ts_VOLTAGE_MIN__V
INSERT INTO Lang VALUES (2032, 'Touch current I\/t\/', 'Berührungsstrom I\/t\/', 'Corrente di contatto I\/t\/', 'Dotykový proud I\/t\/', 1);  -- Ts_I_t
INSERT INTO Lang VALUES (2033, 'Maximum touch current I\/t\/', 'Maximaler Berührungsstrom I\/t\/', 'Corrente di contatto massima I\/t\/', 'Maximální dotykový proud I\/t\/', 1);  -- Ts_I_t_MAX
INSERT INTO Lang VALUES (2034, 'Load current I\/L\/', 'Laststrom I\/L\/', 'Corrente di carico I\/L\/', 'Zatěžovací proud I\/L\/', 1);  -- Ts_I_load
INSERT INTO Lang VALUES (2035, 'Maximum load current I\/L\/', 'Maximaler Laststrom I\/L\/', 'Corrente di carico massima I\/L\/', 'Maximální zatěžovací proud I\/L\/', 1);  -- Ts_I_load_MAX
INSERT INTO Lang VALUES (2036, 'Leakage current', 'Ableitstrom', 'Corrente di dispersione', 'Unikající proud', 1);  -- Ts_I_leak
INSERT INTO Lang VALUES (2037, 'Maximum leakage current', 'Maximaler Ableitstrom', 'Corrente di dispersione massima', 'Maximální unikající proud', 1);  -- Ts_I_leak_MAX
INSERT INTO Lang VALUES (2038, 'Current distortion THD\/I\/', 'Oberschwingungsgehalt THD\/I\/', 'Distorsione armonica THD\/I\/', 'Harmonické zkreslení THD\/I\/', 1);  -- Ts_THD_I__PERC
INSERT INTO Lang VALUES (2039, 'Pulses at test voltage', 'Impulse bei Prüfspannung', 'Impulsi alla tensione di prova', 'Pulzy při zkušebním napětí', 1);  -- Ts_HV_PULS_PERCENT_SMALL_RES
INSERT INTO Lang VALUES (2040, 'Trips', 'Auslösungen', 'Interventi', 'Vybavení', 1);  -- Ts_TRIPOUTS
INSERT INTO Lang VALUES (2041, 'Pulses', 'Impulse', 'Impulsi', 'Pulzy', 1);  -- Ts_PULS
INSERT INTO Lang VALUES (2042, 'Maximum test current', 'Maximaler Prüfstrom', 'Corrente di prova massima', 'Maximální zkušební proud', 1);  -- Ts_I_TEST_MAX__mA
INSERT INTO Lang VALUES (2043, 'Test voltage', 'Prüfspannung', 'Tensione di prova', 'Zkušební napětí', 1);  -- Ts_U_TEST__V
INSERT INTO Lang VALUES (2044, 'Ramp voltage', 'Rampenspannung', 'Tensione di rampa', 'Napětí rampy', 1);  -- Ts_RAMP_VOLTAGE__V
INSERT INTO Lang VALUES (2045, 'Insulation resistance R\/ISO\/', 'Isolationswiderstand R\/ISO\/', 'Resistenza di isolamento R\/ISO\/', 'Izolační odpor R\/ISO\/', 1);  -- Ts_RESISTANCE__MOhm
INSERT INTO Lang VALUES (2046, 'Measured test voltage', 'Gemessene Prüfspannung', 'Tensione di prova misurata', 'Naměřené zkušební napětí', 1);  -- Ts_VOLTAGE__V
INSERT INTO Lang VALUES (2047, 'Test lead compensation', 'Messleitungskompensation', 'Compensazione dei puntali', 'Kompenzace měřicích vodičů', 1);  -- Ts_COMPENSATION_RES
INSERT INTO Lang VALUES (2048, 'Loop impedance Z', 'Schleifenimpedanz Z', 'Impedenza dell''anello Z', 'Impedance smyčky Z', 1);  -- Ts_IMPEDANCE_Z__Ohm
INSERT INTO Lang VALUES (2049, 'Voltage U\/L-PE\/', 'Spannung U\/L-PE\/', 'Tensione U\/L-PE\/', 'Napětí U\/L-PE\/', 1);  -- Ts_U_L_PE__V
INSERT INTO Lang VALUES (2050, 'Voltage U\/L-L\/', 'Spannung U\/L-L\/', 'Tensione U\/L-L\/', 'Napětí U\/L-L\/', 1);  -- Ts_U_L_L__V
INSERT INTO Lang VALUES (2051, 'Voltage U\/L-N\/', 'Spannung U\/L-N\/', 'Tensione U\/L-N\/', 'Napětí U\/L-N\/', 1);  -- Ts_U_L_N__V
INSERT INTO Lang VALUES (2052, 'Voltage U\/N-PE\/', 'Spannung U\/N-PE\/', 'Tensione U\/N-PE\/', 'Napětí U\/N-PE\/', 1);  -- Ts_U_N_PE__V
INSERT INTO Lang VALUES (2053, 'Prospective earth fault current I\/PEFC\/', 'Unbeeinflusster Erdschlussstrom I\/PEFC\/', 'Corrente presunta di guasto a terra I\/PEFC\/', 'Předpokládaný poruchový proud I\/PEFC\/', 1);  -- Ts_I_PEFC__A
INSERT INTO Lang VALUES (2054, 'Prospective short-circuit current I\/PSC\/', 'Unbeeinflusster Kurzschlussstrom I\/PSC\/', 'Corrente presunta di cortocircuito I\/PSC\/', 'Předpokládaný zkratový proud I\/PSC\/', 1);  -- Ts_I_PSC__A
INSERT INTO Lang VALUES (2055, 'Measured reference value', 'Gemessener Bezugswert', 'Valore di riferimento misurato', 'Naměřená referenční hodnota', 1);  -- Ts_MEAS_LIM_RES
INSERT INTO Lang VALUES (2056, 'Number of measurements', 'Anzahl der Messungen', 'Numero di misure', 'Počet měření', 1);  -- Ts_RES_COUNTER
INSERT INTO Lang VALUES (2057, 'Discharge time t\/res\/', 'Entladezeit t\/res\/', 'Tempo di scarica t\/res\/', 'Doba vybití t\/res\/', 1);  -- Ts_T_RES__s
INSERT INTO Lang VALUES (2058, 'Residual voltage U\/res\/', 'Restspannung U\/res\/', 'Tensione residua U\/res\/', 'Zbytkové napětí U\/res\/', 1);  -- Ts_U_RES__V
INSERT INTO Lang VALUES (2059, 'Maximum residual voltage', 'Maximale Restspannung', 'Tensione residua massima', 'Maximální zbytkové napětí', 1);  -- Ts_U_RES_MAX__V
INSERT INTO Lang VALUES (2060, 'Voltage at disconnection', 'Spannung beim Abschalten', 'Tensione al distacco', 'Napětí při odpojení', 1);  -- Ts_VOLTAGE_START_AT_MAX__V
INSERT INTO Lang VALUES (2061, 'Discharge time', 'Entladezeit', 'Tempo di scarica', 'Doba vybití', 1);  -- Ts_TRIP_OUT_TIME__ms
INSERT INTO Lang VALUES (2062, 'Trip time t\/Δ\/', 'Auslösezeit t\/Δ\/', 'Tempo di intervento t\/Δ\/', 'Vybavovací čas t\/Δ\/', 1);  -- Ts_Time_s
INSERT INTO Lang VALUES (2063, 'Leakage current L-PE', 'Ableitstrom L-PE', 'Corrente di dispersione L-PE', 'Unikající proud L-PE', 1);  -- Ts_I_L_PE__mA
INSERT INTO Lang VALUES (2064, 'Earth resistance R\/A\/', 'Erdungswiderstand R\/A\/', 'Resistenza di terra R\/A\/', 'Zemní odpor R\/A\/', 1);  -- Ts_R_A__Ohm
INSERT INTO Lang VALUES (2065, 'Trip time, 6 mA DC', 'Auslösezeit, 6 mA DC', 'Tempo di intervento, 6 mA DC', 'Vybavovací čas, 6 mA DC', 1);  -- Ts_t_DC6mA__ms
INSERT INTO Lang VALUES (2066, 't\/Δ\/ at 6 mA DC', 't\/Δ\/ bei 6 mA DC', 't\/Δ\/ a 6 mA DC', 't\/Δ\/ při 6 mA DC', 1);  -- Ts_tdelta6ma
INSERT INTO Lang VALUES (2067, 'Touch voltage U\/F\/', 'Berührungsspannung U\/F\/', 'Tensione di contatto U\/F\/', 'Dotykové napětí U\/F\/', 1);  -- Ts_U_f__V
INSERT INTO Lang VALUES (2068, 'Protective conductor resistance R\/PE\/', 'Schutzleiterwiderstand R\/PE\/', 'Resistenza del conduttore di protezione R\/PE\/', 'Odpor ochranného vodiče R\/PE\/', 1);  -- Ts_R_PE_TOT__Ohm
INSERT INTO Lang VALUES (2069, 'Maximum protective conductor resistance R\/PE\/', 'Maximaler Schutzleiterwiderstand R\/PE\/', 'Resistenza massima del conduttore di protezione R\/PE\/', 'Maximální odpor ochranného vodiče R\/PE\/', 1);  -- Ts_R_PE_TOT_Max__Ohm
INSERT INTO Lang VALUES (2070, 'Measuring current', 'Messstrom', 'Corrente di misura', 'Měřicí proud', 1);  -- Ts_I_MEAS__A
INSERT INTO Lang VALUES (2071, 'Impedance Z\/2\/', 'Impedanz Z\/2\/', 'Impedenza Z\/2\/', 'Impedance Z\/2\/', 1);  -- Ts_SMALL_Z_2
INSERT INTO Lang VALUES (2072, 'Impedance difference ΔZ', 'Impedanzdifferenz ΔZ', 'Differenza di impedenza ΔZ', 'Rozdíl impedancí ΔZ', 1);  -- Ts_SMALL_DELTA_Z
INSERT INTO Lang VALUES (2073, 'Reference voltage U\/REF\/', 'Bezugsspannung U\/REF\/', 'Tensione di riferimento U\/REF\/', 'Referenční napětí U\/REF\/', 1);  -- Ts_SMALL_U_REF
INSERT INTO Lang VALUES (2074, 'Voltage U\/2\/', 'Spannung U\/2\/', 'Tensione U\/2\/', 'Napětí U\/2\/', 1);  -- Ts_SMALL_U_2
INSERT INTO Lang VALUES (2075, 'Voltage drop ΔU', 'Spannungsfall ΔU', 'Caduta di tensione ΔU', 'Úbytek napětí ΔU', 1);  -- Ts_SMALL_U_DROP
INSERT INTO Lang VALUES (6003, 'Not finished', 'Nicht abgeschlossen', 'Non completato', 'Nedokončeno', 1);  -- Tsrt_NOT_FINISHED
INSERT INTO Lang VALUES (12000, 'Machine', 'Maschine', 'Macchina', 'Stroj', 1);  -- MACH
INSERT INTO Lang VALUES (12001, 'Switchgear', 'Schaltgerätekombination', 'Quadro elettrico', 'Rozváděč', 1);  -- SWITCH
INSERT INTO Lang VALUES (12002, 'Model', 'Modell', 'Modello', 'Model', 1);  -- T_MODEL
INSERT INTO Lang VALUES (12003, 'Serial no.', 'Ser.-Nr.', 'N. serie', 'Výr. č.', 1);  -- SERIAL
INSERT INTO Lang VALUES (12004, 'Cancel', 'Abbrechen', 'Annulla', 'Zrušit', 1);  -- T_CANCEL
INSERT INTO Lang VALUES (12005, 'Import', 'Importieren', 'Importa', 'Importovat', 1);  -- IMPORT
INSERT INTO Lang VALUES (12006, 'Export', 'Exportieren', 'Esporta', 'Exportovat', 1);  -- EXPORT
INSERT INTO Lang VALUES (12007, 'OK', 'OK', 'OK', 'OK', 1);  -- OK
INSERT INTO Lang VALUES (110030, '50 V', NULL, NULL, NULL, 0);  -- T_VOLT_NOM_50
INSERT INTO Lang VALUES (110031, '100 V', NULL, NULL, NULL, 0);  -- T_VOLT_NOM_100
INSERT INTO Lang VALUES (110032, '250 V', NULL, NULL, NULL, 0);  -- T_VOLT_NOM_250
INSERT INTO Lang VALUES (110033, '500 V', NULL, NULL, NULL, 0);  -- T_VOLT_NOM_500
INSERT INTO Lang VALUES (110034, '600 V', NULL, NULL, NULL, 0);  -- T_VOLT_NOM_600
INSERT INTO Lang VALUES (110035, '750 V', NULL, NULL, NULL, 0);  -- T_VOLT_NOM_750
INSERT INTO Lang VALUES (110036, '900 V', NULL, NULL, NULL, 0);  -- T_VOLT_NOM_900
INSERT INTO Lang VALUES (110037, '1000 V', NULL, NULL, NULL, 0);  -- T_VOLT_NOM_1000
INSERT INTO Lang VALUES (110047, '6 mA', NULL, NULL, NULL, 0);  -- T_RCD_In_6mA
INSERT INTO Lang VALUES (110048, '10 mA', NULL, NULL, NULL, 0);  -- T_RCD_In_10mA
INSERT INTO Lang VALUES (110049, '30 mA', NULL, NULL, NULL, 0);  -- T_RCD_In_30mA
INSERT INTO Lang VALUES (110050, '100 mA', NULL, NULL, NULL, 0);  -- T_RCD_In_100mA
INSERT INTO Lang VALUES (110051, '300 mA', NULL, NULL, NULL, 0);  -- T_RCD_In_300mA
INSERT INTO Lang VALUES (110052, '500 mA', NULL, NULL, NULL, 0);  -- T_RCD_In_500mA
INSERT INTO Lang VALUES (110053, '1000 mA', NULL, NULL, NULL, 0);  -- T_RCD_In_1000mA
INSERT INTO Lang VALUES (110070, '750 kΩ', NULL, NULL, NULL, 0);  -- T_R_IMD_750
INSERT INTO Lang VALUES (110071, '1000 kΩ', NULL, NULL, NULL, 0);  -- T_R_IMD_1000
INSERT INTO Lang VALUES (110072, '2000 kΩ', NULL, NULL, NULL, 0);  -- T_R_IMD_2000
INSERT INTO Lang VALUES (110140, '50 V', NULL, NULL, NULL, 0);  -- T_CAT_VOL_50
INSERT INTO Lang VALUES (110141, '150 V', NULL, NULL, NULL, 0);  -- T_CAT_VOL_150
INSERT INTO Lang VALUES (110142, '300 V', NULL, NULL, NULL, 0);  -- T_CAT_VOL_300
INSERT INTO Lang VALUES (110143, '600 V', NULL, NULL, NULL, 0);  -- T_CAT_VOL_600
INSERT INTO Lang VALUES (110144, '1000 V', NULL, NULL, NULL, 0);  -- T_CAT_VOL_1000

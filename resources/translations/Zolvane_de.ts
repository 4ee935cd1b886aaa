<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="de">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About Zolvane</source>
        <translation>About Zolvane</translation>
    </message>
    <message>
        <source>USB Treiber deinstallieren</source>
        <translation>USB Treiber deinstallieren</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Version für:</source>
        <translation>Version für:</translation>
    </message>
    <message>
        <source>Windows</source>
        <translation>Windows</translation>
    </message>
    <message>
        <source>Zolvane 5.6.0.0</source>
        <translation>Zolvane 5.6.0.0</translation>
    </message>
    <message>
        <source>info@zolvane.invalid</source>
        <translation>info@zolvane.invalid</translation>
    </message>
    <message>
        <source>© Zolvane Werkstatt. Alle Rechte vorbehalten.</source>
        <translation>© Zolvane Werkstatt. Alle Rechte vorbehalten.</translation>
    </message>
    <message>
        <source>Macintosh</source>
        <translation>Macintosh</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source>Die Materialgröße muss in beiden Richtungen mindestens 1 mm betragen.</source>
        <translation>Die Materialgröße muss in beiden Richtungen mindestens 1 mm betragen.</translation>
    </message>
    <message>
        <source>keine Zolvane-Jobdatei</source>
        <translation>keine Zolvane-Jobdatei</translation>
    </message>
</context>
<context>
    <name>FileError</name>
    <message>
        <source>Der Name bezeichnet einen Ordner.</source>
        <translation>Der Name bezeichnet einen Ordner.</translation>
    </message>
    <message>
        <source>Die Datei ist eine symbolische Verknüpfung.</source>
        <translation>Die Datei ist eine symbolische Verknüpfung.</translation>
    </message>
    <message>
        <source>Die Datei ist eine benannte Pipe (FIFO).</source>
        <translation>Die Datei ist eine benannte Pipe (FIFO).</translation>
    </message>
    <message>
        <source>Die Datei ist ein Gerät.</source>
        <translation>Die Datei ist ein Gerät.</translation>
    </message>
    <message>
        <source>Die Datei ist keine gewöhnliche Datei.</source>
        <translation>Die Datei ist keine gewöhnliche Datei.</translation>
    </message>
    <message>
        <source>Die Ursache ist unbekannt.</source>
        <translation>Die Ursache ist unbekannt.</translation>
    </message>
    <message>
        <source>Der Datenträger ist voll.</source>
        <translation>Der Datenträger ist voll.</translation>
    </message>
    <message>
        <source>Die Datei gehört einem anderen Benutzer.</source>
        <translation>Die Datei gehört einem anderen Benutzer.</translation>
    </message>
    <message>
        <source>Der Vorgang ist nicht erlaubt.</source>
        <translation>Der Vorgang ist nicht erlaubt.</translation>
    </message>
    <message>
        <source>Keine Berechtigung.</source>
        <translation>Keine Berechtigung.</translation>
    </message>
    <message>
        <source>Die Datei oder ihr Ordner existiert nicht.</source>
        <translation>Die Datei oder ihr Ordner existiert nicht.</translation>
    </message>
    <message>
        <source>Ein Teil des Pfades ist kein Ordner.</source>
        <translation>Ein Teil des Pfades ist kein Ordner.</translation>
    </message>
    <message>
        <source>Der Datenträger ist schreibgeschützt.</source>
        <translation>Der Datenträger ist schreibgeschützt.</translation>
    </message>
    <message>
        <source>Die Datei ist zu groß.</source>
        <translation>Die Datei ist zu groß.</translation>
    </message>
    <message>
        <source>Der Name ist zu lang.</source>
        <translation>Der Name ist zu lang.</translation>
    </message>
    <message>
        <source>Ein- oder Ausgabefehler des Datenträgers.</source>
        <translation>Ein- oder Ausgabefehler des Datenträgers.</translation>
    </message>
    <message>
        <source>Die Datei wird gerade benutzt.</source>
        <translation>Die Datei wird gerade benutzt.</translation>
    </message>
    <message>
        <source>Fehler %1 des Betriebssystems: %2</source>
        <translation>Fehler %1 des Betriebssystems: %2</translation>
    </message>
    <message>
        <source>Die Datei ist eine symbolische Verknüpfung eines anderen Benutzers in einem Ordner, in den andere schreiben dürfen; sie wird nicht verfolgt.</source>
        <translation>Die Datei ist eine symbolische Verknüpfung eines anderen Benutzers in einem Ordner, in den andere schreiben dürfen; sie wird nicht verfolgt.</translation>
    </message>
    <message>
        <source>Der Weg zur Datei führt über %1, eine symbolische Verknüpfung eines anderen Benutzers in einem Ordner, in den andere schreiben dürfen; sie wird nicht verfolgt.</source>
        <translation>Der Weg zur Datei führt über %1, eine symbolische Verknüpfung eines anderen Benutzers in einem Ordner, in den andere schreiben dürfen; sie wird nicht verfolgt.</translation>
    </message>
    <message>
        <source>%1 MiB</source>
        <translation>%1 MiB</translation>
    </message>
    <message>
        <source>Die Datei ist %1 groß; gelesen werden Dateien bis %2.</source>
        <translation>Die Datei ist %1 groß; gelesen werden Dateien bis %2.</translation>
    </message>
    <message>
        <source>Die Datei ist leer.</source>
        <translation>Die Datei ist leer.</translation>
    </message>
</context>
<context>
    <name>InputGuard</name>
    <message>
        <source>Die Elemente sind tiefer als %1 Ebenen verschachtelt.</source>
        <translation>Die Elemente sind tiefer als %1 Ebenen verschachtelt.</translation>
    </message>
    <message>
        <source>Zeile %1, Spalte %2: %3</source>
        <translation>Zeile %1, Spalte %2: %3</translation>
    </message>
    <message>
        <source>Die Datei deklariert Entitäten.</source>
        <translation>Die Datei deklariert Entitäten.</translation>
    </message>
    <message>
        <source>Die Datei enthält eine Dokumenttypdefinition (DTD).</source>
        <translation>Die Datei enthält eine Dokumenttypdefinition (DTD).</translation>
    </message>
</context>
<context>
    <name>InstallpluginsDialog</name>
    <message>
        <source>Zolvane Plugininstall</source>
        <translation>Zolvane Plugininstall</translation>
    </message>
    <message>
        <source>Suche Anwendungen und installiere Plugins</source>
        <translation>Suche Anwendungen und installiere Plugins</translation>
    </message>
    <message>
        <source>Verzeichnis:</source>
        <translation>Verzeichnis:</translation>
    </message>
    <message>
        <source>32 Bit</source>
        <translation>32 Bit</translation>
    </message>
    <message>
        <source>64 Bit</source>
        <translation>64 Bit</translation>
    </message>
    <message>
        <source>Adobe Illustrator 16</source>
        <translation>Adobe Illustrator 16</translation>
    </message>
    <message>
        <source>O</source>
        <translation>O</translation>
    </message>
    <message>
        <source>Adobe Illustrator CC</source>
        <translation>Adobe Illustrator CC</translation>
    </message>
    <message>
        <source>Adobe Illustrator CC 2014</source>
        <translation>Adobe Illustrator CC 2014</translation>
    </message>
    <message>
        <source>Adobe Illustrator CC 2015</source>
        <translation>Adobe Illustrator CC 2015</translation>
    </message>
    <message>
        <source>Adobe Illustrator CC 2017</source>
        <translation>Adobe Illustrator CC 2017</translation>
    </message>
    <message>
        <source>Adobe Illustrator CC 2018</source>
        <translation>Adobe Illustrator CC 2018</translation>
    </message>
    <message>
        <source>Adobe Illustrator CC 2019</source>
        <translation>Adobe Illustrator CC 2019</translation>
    </message>
    <message>
        <source>Adobe Illustrator CC 2020</source>
        <translation>Adobe Illustrator CC 2020</translation>
    </message>
    <message>
        <source>Adobe Illustrator CC 2021</source>
        <translation>Adobe Illustrator CC 2021</translation>
    </message>
    <message>
        <source>Adobe Illustrator CC 2022</source>
        <translation>Adobe Illustrator CC 2022</translation>
    </message>
    <message>
        <source>Adobe Illustrator CC 2023</source>
        <translation>Adobe Illustrator CC 2023</translation>
    </message>
    <message>
        <source>Corel X4</source>
        <translation>Corel X4</translation>
    </message>
    <message>
        <source>Corel X5</source>
        <translation>Corel X5</translation>
    </message>
    <message>
        <source>Corel X6</source>
        <translation>Corel X6</translation>
    </message>
    <message>
        <source>Corel X7</source>
        <translation>Corel X7</translation>
    </message>
    <message>
        <source>Corel X8</source>
        <translation>Corel X8</translation>
    </message>
    <message>
        <source>Corel 2017</source>
        <translation>Corel 2017</translation>
    </message>
    <message>
        <source>Corel 2018</source>
        <translation>Corel 2018</translation>
    </message>
    <message>
        <source>Corel 2019</source>
        <translation>Corel 2019</translation>
    </message>
    <message>
        <source>Corel 2020</source>
        <translation>Corel 2020</translation>
    </message>
    <message>
        <source>Corel 2021</source>
        <translation>Corel 2021</translation>
    </message>
    <message>
        <source>Corel 2022</source>
        <translation>Corel 2022</translation>
    </message>
    <message>
        <source>Inkscape</source>
        <translation>Inkscape</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Zolvane</source>
        <translation>Zolvane</translation>
    </message>
    <message>
        <source>Ausgabe</source>
        <translation>Ausgabe</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>Ausgabegerät</source>
        <translation>Ausgabegerät</translation>
    </message>
    <message>
        <source>Vinyl-Folie</source>
        <translation>Vinyl-Folie</translation>
    </message>
    <message>
        <source>Flock-Folie</source>
        <translation>Flock-Folie</translation>
    </message>
    <message>
        <source>Flex-Folie</source>
        <translation>Flex-Folie</translation>
    </message>
    <message>
        <source>Papier</source>
        <translation>Papier</translation>
    </message>
    <message>
        <source>Erneuern</source>
        <translation>Erneuern</translation>
    </message>
    <message>
        <source>Allgemein</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Materialgröße</source>
        <translation>Materialgröße</translation>
    </message>
    <message>
        <source>Breite</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>12&apos;&apos;</source>
        <translation>12&apos;&apos;</translation>
    </message>
    <message>
        <source>24&apos;&apos;</source>
        <translation>24&apos;&apos;</translation>
    </message>
    <message>
        <source>Höhe</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Jobgröße</source>
        <translation>Jobgröße</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Proportional</source>
        <translation>Proportional</translation>
    </message>
    <message>
        <source>An Materialbreite anpassen</source>
        <translation>An Materialbreite anpassen</translation>
    </message>
    <message>
        <source>Skalierung</source>
        <translation>Skalierung</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Manuell positionieren</source>
        <translation>Manuell positionieren</translation>
    </message>
    <message>
        <source>unten rechts</source>
        <translation>unten rechts</translation>
    </message>
    <message>
        <source>unten links</source>
        <translation>unten links</translation>
    </message>
    <message>
        <source>Horizontal zentriert</source>
        <translation>Horizontal zentriert</translation>
    </message>
    <message>
        <source>Rechts</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>Lage</source>
        <translation>Lage</translation>
    </message>
    <message>
        <source>Keine Rotation</source>
        <translation>Keine Rotation</translation>
    </message>
    <message>
        <source>90° rechts</source>
        <translation>90° rechts</translation>
    </message>
    <message>
        <source>90° links</source>
        <translation>90° links</translation>
    </message>
    <message>
        <source>180°</source>
        <translation>180°</translation>
    </message>
    <message>
        <source>Spiegeln</source>
        <translation>Spiegeln</translation>
    </message>
    <message>
        <source>Unten</source>
        <translation>Unten</translation>
    </message>
    <message>
        <source>Kopien</source>
        <translation>Kopien</translation>
    </message>
    <message>
        <source>Vert. Abstand</source>
        <translation>Vert. Abstand</translation>
    </message>
    <message>
        <source>Horiz. Abstand</source>
        <translation>Horiz. Abstand</translation>
    </message>
    <message>
        <source>Vertikal</source>
        <translation>Vertikal</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>Automatisch verteilen</source>
        <translation>Automatisch verteilen</translation>
    </message>
    <message>
        <source>Gleiche Abstände</source>
        <translation>Gleiche Abstände</translation>
    </message>
    <message>
        <source>Sonstiges</source>
        <translation>Sonstiges</translation>
    </message>
    <message>
        <source>Entgitterrahmen</source>
        <translation>Entgitterrahmen</translation>
    </message>
    <message>
        <source>Abstand</source>
        <translation>Abstand</translation>
    </message>
    <message>
        <source>Optionen</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Entgittern / Überschrift / Qualität</source>
        <translation>Entgittern / Überschrift / Qualität</translation>
    </message>
    <message>
        <source>Länge</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>1/10 mm</source>
        <translation>1/10 mm</translation>
    </message>
    <message>
        <source>Überschnitt</source>
        <translation>Überschnitt</translation>
    </message>
    <message>
        <source>Hohe Qualität</source>
        <translation>Hohe Qualität</translation>
    </message>
    <message>
        <source>Produktionsmodus</source>
        <translation>Produktionsmodus</translation>
    </message>
    <message>
        <source>Qualität</source>
        <translation>Qualität</translation>
    </message>
    <message>
        <source>Winkel</source>
        <translation>Winkel</translation>
    </message>
    <message>
        <source>Grad</source>
        <translation>Grad</translation>
    </message>
    <message>
        <source>Endposition des Kopfes (Werkzeughalter) nach dem Schneiden</source>
        <translation>Endposition des Kopfes (Werkzeughalter) nach dem Schneiden</translation>
    </message>
    <message>
        <source>Vorschub nach dem Plotten</source>
        <translation>Vorschub nach dem Plotten</translation>
    </message>
    <message>
        <source>Startposition</source>
        <translation>Startposition</translation>
    </message>
    <message>
        <source>Hinter dem Job</source>
        <translation>Hinter dem Job</translation>
    </message>
    <message>
        <source>Links neben dem Job</source>
        <translation>Links neben dem Job</translation>
    </message>
    <message>
        <source>Parameter für Flock-Folie</source>
        <translation>Parameter für Flock-Folie</translation>
    </message>
    <message>
        <source>Musterlänge</source>
        <translation>Musterlänge</translation>
    </message>
    <message>
        <source>Linientyp</source>
        <translation>Linientyp</translation>
    </message>
    <message>
        <source>cm/s</source>
        <translation>cm/s</translation>
    </message>
    <message>
        <source>Andruck</source>
        <translation>Andruck</translation>
    </message>
    <message>
        <source>g</source>
        <translation>g</translation>
    </message>
    <message>
        <source>Durchgänge</source>
        <translation>Durchgänge</translation>
    </message>
    <message>
        <source>Geschwindigkeit</source>
        <translation>Geschwindigkeit</translation>
    </message>
    <message>
        <source>Testschnitt ein/aus</source>
        <translation>Testschnitt ein/aus</translation>
    </message>
    <message>
        <source>Plottereinstellungen benutzen</source>
        <translation>Plottereinstellungen benutzen</translation>
    </message>
    <message>
        <source>Werkzeugauswahl</source>
        <translation>Werkzeugauswahl</translation>
    </message>
    <message>
        <source>Offset Korrektur</source>
        <translation>Offset Korrektur</translation>
    </message>
    <message>
        <source>Objektauswahl</source>
        <translation>Objektauswahl</translation>
    </message>
    <message>
        <source>Parameter für</source>
        <translation>Parameter für</translation>
    </message>
    <message>
        <source>Medium-Vorauswahl</source>
        <translation>Medium-Vorauswahl</translation>
    </message>
    <message>
        <source>Alle Objekte</source>
        <translation>Alle Objekte</translation>
    </message>
    <message>
        <source>Jobgröße an Auswahl anpassen</source>
        <translation>Jobgröße an Auswahl anpassen</translation>
    </message>
    <message>
        <source>Nur in Editor markierte Objekte</source>
        <translation>Nur in Editor markierte Objekte</translation>
    </message>
    <message>
        <source>Passermarken benutzen</source>
        <translation>Passermarken benutzen</translation>
    </message>
    <message>
        <source>PM X Korrektur:</source>
        <translation>PM X Korrektur:</translation>
    </message>
    <message>
        <source>PM Y Korrektur:</source>
        <translation>PM Y Korrektur:</translation>
    </message>
    <message>
        <source>Unterschiedliche Schneideparameter für jede Ebene/Farbe</source>
        <translation>Unterschiedliche Schneideparameter für jede Ebene/Farbe</translation>
    </message>
    <message>
        <source>Segmentierung</source>
        <translation>Segmentierung</translation>
    </message>
    <message>
        <source>Auswahl nach Ebenen</source>
        <translation>Auswahl nach Ebenen</translation>
    </message>
    <message>
        <source>Auswahl nach Farben</source>
        <translation>Auswahl nach Farben</translation>
    </message>
    <message>
        <source>Segmenthöhe</source>
        <translation>Segmenthöhe</translation>
    </message>
    <message>
        <source>Pause zwischen Ebenen/Farben</source>
        <translation>Pause zwischen Ebenen/Farben</translation>
    </message>
    <message>
        <source>Plotmedium: Blatt</source>
        <translation>Plotmedium: Blatt</translation>
    </message>
    <message>
        <source>Plotter</source>
        <translation>Plotter</translation>
    </message>
    <message>
        <source>Weitere Funktionen</source>
        <translation>Weitere Funktionen</translation>
    </message>
    <message>
        <source>Messer-Initialisierung</source>
        <translation>Messer-Initialisierung</translation>
    </message>
    <message>
        <source>Aktuelle Einstellungen im Plotter</source>
        <translation>Aktuelle Einstellungen im Plotter</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>Gerät</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>Nur im Plotter gespeicherte Werte</source>
        <translation>Nur im Plotter gespeicherte Werte</translation>
    </message>
    <message>
        <source>Blatt</source>
        <translation>Blatt</translation>
    </message>
    <message>
        <source>Aus</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Medientyp</source>
        <translation>Medientyp</translation>
    </message>
    <message>
        <source>Kanten glätten</source>
        <translation>Kanten glätten</translation>
    </message>
    <message>
        <source>Rand</source>
        <translation>Rand</translation>
    </message>
    <message>
        <source>Ein</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Medium abrollen</source>
        <translation>Medium abrollen</translation>
    </message>
    <message>
        <source>Rolle</source>
        <translation>Rolle</translation>
    </message>
    <message>
        <source>Diese Standardwerte werden von den aktuellen Einstellungen des Auftrages Überschrieben.</source>
        <translation>Diese Standardwerte werden von den aktuellen Einstellungen des Auftrages Überschrieben.</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Offset</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>Laden</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Testdata</source>
        <translation>Testdata</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Plotten</source>
        <translation>Plotten</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Ebenen/Farben in extra Dateien speichern</source>
        <translation>Ebenen/Farben in extra Dateien speichern</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Die Jobdatei konnte nicht geladen werden.
%1
%2</source>
        <translation>Die Jobdatei konnte nicht geladen werden.
%1
%2</translation>
    </message>
    <message>
        <source>Die Jobdatei konnte nicht gespeichert werden.
%1
%2</source>
        <translation>Die Jobdatei konnte nicht gespeichert werden.
%1
%2</translation>
    </message>
    <message>
        <source>Job als Schneidedatei speichern</source>
        <translation>Job als Schneidedatei speichern</translation>
    </message>
    <message>
        <source>Schneidedateien (*.lvx)</source>
        <translation>Schneidedateien (*.lvx)</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Material entfernen</source>
        <translation>Material entfernen</translation>
    </message>
    <message>
        <source>Soll das Material &quot;%1&quot; entfernt werden?</source>
        <translation>Soll das Material &quot;%1&quot; entfernt werden?</translation>
    </message>
    <message>
        <source>Das Material konnte nicht entfernt werden.
%1
%2</source>
        <translation>Das Material konnte nicht entfernt werden.
%1
%2</translation>
    </message>
    <message>
        <source>Die Parameter konnten nicht gespeichert werden.
%1
%2</source>
        <translation>Die Parameter konnten nicht gespeichert werden.
%1
%2</translation>
    </message>
    <message>
        <source>Es ist kein Plotter verbunden.</source>
        <translation>Es ist kein Plotter verbunden.</translation>
    </message>
    <message>
        <source>Der Testschnitt-Modus ist eingeschaltet.</source>
        <translation>Der Testschnitt-Modus ist eingeschaltet.</translation>
    </message>
    <message>
        <source>Der Job ist breiter als das Material.</source>
        <translation>Der Job ist breiter als das Material.</translation>
    </message>
    <message>
        <source>Der Testschnitt-Modus ist ausgeschaltet.</source>
        <translation>Der Testschnitt-Modus ist ausgeschaltet.</translation>
    </message>
    <message>
        <source>Die Zeichnung enthält keine im Editor markierten Objekte.</source>
        <translation>Die Zeichnung enthält keine im Editor markierten Objekte.</translation>
    </message>
    <message>
        <source>Nur in Editor markierte Objekte: Die Zeichnung enthält keine, der Job ist leer.</source>
        <translation>Nur in Editor markierte Objekte: Die Zeichnung enthält keine, der Job ist leer.</translation>
    </message>
    <message>
        <source>Parameter für %1</source>
        <translation>Parameter für %1</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Das Material konnte nicht hinzugefügt werden.
%1
%2</source>
        <translation>Das Material konnte nicht hinzugefügt werden.
%1
%2</translation>
    </message>
    <message>
        <source>Waehlen</source>
        <translation>Waehlen</translation>
    </message>
    <message>
        <source>Zolvane Dateien (*.zvf)</source>
        <translation>Zolvane Dateien (*.zvf)</translation>
    </message>
    <message>
        <source>Das Material konnte nicht hinzugefügt werden, da die Einstellungsdatei nicht geöffnet werden konnte. Pfad: <byte value="xd"/>
%1</source>
        <translation>Das Material konnte nicht hinzugefügt werden, da die Einstellungsdatei nicht geöffnet werden konnte. Pfad: <byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>Das Material konnte nicht hinzugefügt werden, da die Einstellungsdatei nicht zum Schreiben geöffnet werden konnte. Pfad: <byte value="xd"/>
%1</source>
        <translation>Das Material konnte nicht hinzugefügt werden, da die Einstellungsdatei nicht zum Schreiben geöffnet werden konnte. Pfad: <byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>Das Material &quot;%1&quot; ist nicht mehr in der Einstellungsdatei, es wurde inzwischen entfernt (etwa in einem anderen Fenster).</source>
        <translation>Das Material &quot;%1&quot; ist nicht mehr in der Einstellungsdatei, es wurde inzwischen entfernt (etwa in einem anderen Fenster).</translation>
    </message>
    <message>
        <source>Die Parameter konnten nicht gespeichert werden; die eingestellten Werte bleiben erhalten.</source>
        <translation>Die Parameter konnten nicht gespeichert werden; die eingestellten Werte bleiben erhalten.</translation>
    </message>
    <message>
        <source>Der Job ist länger als das Material.</source>
        <translation>Der Job ist länger als das Material.</translation>
    </message>
    <message>
        <source>Gewählt ist jetzt das Material &quot;%1&quot;.</source>
        <translation>Gewählt ist jetzt das Material &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Es ist kein Material gewählt.</source>
        <translation>Es ist kein Material gewählt.</translation>
    </message>
    <message>
        <source>Das Material, mit dem der Job gespeichert wurde (%1), steht nicht in der Materialliste.</source>
        <translation>Das Material, mit dem der Job gespeichert wurde (%1), steht nicht in der Materialliste.</translation>
    </message>
    <message>
        <source>Prüfen Sie Geschwindigkeit, Andruck und Durchgänge, bevor Sie schneiden.</source>
        <translation>Prüfen Sie Geschwindigkeit, Andruck und Durchgänge, bevor Sie schneiden.</translation>
    </message>
</context>
<context>
    <name>MaterialFile</name>
    <message>
        <source>Ein anderes Zolvane-Fenster ändert die Datei gerade. Bitte noch einmal versuchen.</source>
        <translation>Ein anderes Zolvane-Fenster ändert die Datei gerade. Bitte noch einmal versuchen.</translation>
    </message>
    <message>
        <source>In diesem Ordner kann keine Datei angelegt werden: %1</source>
        <translation>In diesem Ordner kann keine Datei angelegt werden: %1</translation>
    </message>
</context>
<context>
    <name>NewMaterialDialog</name>
    <message>
        <source>Neues Material anlegen</source>
        <translation>Neues Material anlegen</translation>
    </message>
    <message>
        <source>Durchgänge:</source>
        <translation>Durchgänge:</translation>
    </message>
    <message>
        <source>Geschwindigkeit:</source>
        <translation>Geschwindigkeit:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Andruck:</source>
        <translation>Andruck:</translation>
    </message>
    <message>
        <source>Messer:</source>
        <translation>Messer:</translation>
    </message>
</context>
<context>
    <name>PassermarkenDialog</name>
    <message>
        <source>Konfiguration der Passermarken</source>
        <translation>Konfiguration der Passermarken</translation>
    </message>
    <message>
        <source>Erscheinungsbild</source>
        <translation>Erscheinungsbild</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>Abstand</source>
        <translation>Abstand</translation>
    </message>
    <message>
        <source>1/10 mm</source>
        <translation>1/10 mm</translation>
    </message>
    <message>
        <source>Strichstärke</source>
        <translation>Strichstärke</translation>
    </message>
    <message>
        <source>Länge</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>Segmentierung</source>
        <translation>Segmentierung</translation>
    </message>
    <message>
        <source>Vert. Segmentierung benutzen</source>
        <translation>Vert. Segmentierung benutzen</translation>
    </message>
    <message>
        <source>Hor. Segmentierung benutzen</source>
        <translation>Hor. Segmentierung benutzen</translation>
    </message>
    <message>
        <source>X-Abstand (Breite)</source>
        <translation>X-Abstand (Breite)</translation>
    </message>
    <message>
        <source>Y-Abstand (Höhe)</source>
        <translation>Y-Abstand (Höhe)</translation>
    </message>
    <message>
        <source>Marken entfernen</source>
        <translation>Marken entfernen</translation>
    </message>
    <message>
        <source>Marken setzen</source>
        <translation>Marken setzen</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>PresetsXml</name>
    <message>
        <source>Der Text ist hier in der Kodierung %1 nicht gültig.</source>
        <translation>Der Text ist hier in der Kodierung %1 nicht gültig.</translation>
    </message>
    <message>
        <source>Die Datei ist keine Einstellungsdatei von Zolvane: ihr Wurzelelement ist &quot;%1&quot;, nicht &quot;ZolvanePresets&quot;.</source>
        <translation>Die Datei ist keine Einstellungsdatei von Zolvane: ihr Wurzelelement ist &quot;%1&quot;, nicht &quot;ZolvanePresets&quot;.</translation>
    </message>
</context>
<context>
    <name>Preview</name>
    <message>
        <source>Auto Größe</source>
        <translation>Auto Größe</translation>
    </message>
    <message>
        <source>Auto Breite</source>
        <translation>Auto Breite</translation>
    </message>
    <message>
        <source>Frei</source>
        <translation>Frei</translation>
    </message>
    <message>
        <source>Das Dokument ist größer als das eingelegte Medium des Plotters! Bitte passen Sie die Größe des Dokumentes an.</source>
        <translation>Das Dokument ist größer als das eingelegte Medium des Plotters! Bitte passen Sie die Größe des Dokumentes an.</translation>
    </message>
</context>
<context>
    <name>QLabel</name>
    <message>
        <source>Links</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Oben</source>
        <translation>Oben</translation>
    </message>
    <message>
        <source>Rechts</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Unten</source>
        <translation>Unten</translation>
    </message>
</context>
<context>
    <name>QMessageBox</name>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Die Übertragungsdatei konnte nicht gefunden werden.</source>
        <translation>Die Übertragungsdatei konnte nicht gefunden werden.</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Die Einstellungsdatei &quot;%1&quot; war beschädigt. Nicht lesbare Einstellungen haben wieder ihre Standardwerte. Die beschädigte Datei wurde als &quot;%2&quot; aufbewahrt.</source>
        <translation>Die Einstellungsdatei &quot;%1&quot; war beschädigt. Nicht lesbare Einstellungen haben wieder ihre Standardwerte. Die beschädigte Datei wurde als &quot;%2&quot; aufbewahrt.</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Die Übertragungsdatei konnte nicht gelesen werden.
%1
%2</source>
        <translation>Die Übertragungsdatei konnte nicht gelesen werden.
%1
%2</translation>
    </message>
    <message>
        <source>Die Einstellungen der Passermarken konnten nicht übergeben werden.
%1
%2</source>
        <translation>Die Einstellungen der Passermarken konnten nicht übergeben werden.
%1
%2</translation>
    </message>
    <message>
        <source>Die Inkscape-Einstellungsdatei konnte nicht gelesen werden.
%1
%2</source>
        <translation>Die Inkscape-Einstellungsdatei konnte nicht gelesen werden.
%1
%2</translation>
    </message>
    <message>
        <source>Die Einstellungsdatei &quot;%1&quot; kann nicht gelesen werden. %2 Bis zum nächsten Start gelten die Standardwerte, und es werden keine Einstellungen gespeichert.</source>
        <translation>Die Einstellungsdatei &quot;%1&quot; kann nicht gelesen werden. %2 Bis zum nächsten Start gelten die Standardwerte, und es werden keine Einstellungen gespeichert.</translation>
    </message>
    <message>
        <source>Die Einstellungsdatei &quot;%1&quot; ist beschädigt und konnte nicht repariert werden. %2 Bis zum nächsten Start gelten die Standardwerte, und es werden keine Einstellungen gespeichert.</source>
        <translation>Die Einstellungsdatei &quot;%1&quot; ist beschädigt und konnte nicht repariert werden. %2 Bis zum nächsten Start gelten die Standardwerte, und es werden keine Einstellungen gespeichert.</translation>
    </message>
    <message>
        <source>Die Einstellungsdatei &quot;%1&quot; ist zu groß, um gelesen zu werden. %2 Alle Einstellungen haben wieder ihre Standardwerte. Die Datei wurde als &quot;%3&quot; aufbewahrt.</source>
        <translation>Die Einstellungsdatei &quot;%1&quot; ist zu groß, um gelesen zu werden. %2 Alle Einstellungen haben wieder ihre Standardwerte. Die Datei wurde als &quot;%3&quot; aufbewahrt.</translation>
    </message>
</context>
<context>
    <name>StatusDialog</name>
    <message>
        <source>Zolvane - Status</source>
        <translation>Zolvane - Status</translation>
    </message>
    <message>
        <source>Plotdaten werden erzeugt</source>
        <translation>Plotdaten werden erzeugt</translation>
    </message>
    <message>
        <source>Aktueller Job</source>
        <translation>Aktueller Job</translation>
    </message>
    <message>
        <source>Aktuelle Ebene/Farbe:</source>
        <translation>Aktuelle Ebene/Farbe:</translation>
    </message>
    <message>
        <source>Nächste Ebene/Farbe:</source>
        <translation>Nächste Ebene/Farbe:</translation>
    </message>
    <message>
        <source>Weiter -&gt;</source>
        <translation>Weiter -&gt;</translation>
    </message>
    <message>
        <source>Ebene %1: %2</source>
        <translation>Ebene %1: %2</translation>
    </message>
    <message>
        <source>(CMYK %1, %2, %3, %4)</source>
        <translation>(CMYK %1, %2, %3, %4)</translation>
    </message>
    <message>
        <source>(RGB %1, %2, %3)</source>
        <translation>(RGB %1, %2, %3)</translation>
    </message>
    <message>
        <source>Farbe %1: %2 %3</source>
        <translation>Farbe %1: %2 %3</translation>
    </message>
</context>
<context>
    <name>TempFolder</name>
    <message>
        <source>Der temporäre Ordner %1 konnte nicht angelegt werden: %2</source>
        <translation>Der temporäre Ordner %1 konnte nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>Der temporäre Ordner %1 konnte nicht geprüft werden: %2</source>
        <translation>Der temporäre Ordner %1 konnte nicht geprüft werden: %2</translation>
    </message>
    <message>
        <source>Der temporäre Ordner %1 wird nicht verwendet: er ist eine symbolische Verknüpfung.</source>
        <translation>Der temporäre Ordner %1 wird nicht verwendet: er ist eine symbolische Verknüpfung.</translation>
    </message>
    <message>
        <source>Der temporäre Ordner %1 wird nicht verwendet: an seiner Stelle liegt eine Datei.</source>
        <translation>Der temporäre Ordner %1 wird nicht verwendet: an seiner Stelle liegt eine Datei.</translation>
    </message>
    <message>
        <source>Der temporäre Ordner %1 wird nicht verwendet: er gehört einem anderen Benutzer.</source>
        <translation>Der temporäre Ordner %1 wird nicht verwendet: er gehört einem anderen Benutzer.</translation>
    </message>
    <message>
        <source>Der temporäre Ordner %1 wird nicht verwendet: andere Benutzer haben Zugriff darauf.</source>
        <translation>Der temporäre Ordner %1 wird nicht verwendet: andere Benutzer haben Zugriff darauf.</translation>
    </message>
    <message>
        <source>Der temporäre Ordner %1 wird nicht verwendet: der Ordner darüber ist eine symbolische Verknüpfung eines anderen Benutzers.</source>
        <translation>Der temporäre Ordner %1 wird nicht verwendet: der Ordner darüber ist eine symbolische Verknüpfung eines anderen Benutzers.</translation>
    </message>
    <message>
        <source>Der temporäre Ordner kann nicht bestimmt werden: weder HOME noch die Benutzerdatenbank nennt einen Persönlichen Ordner.</source>
        <translation>Der temporäre Ordner kann nicht bestimmt werden: weder HOME noch die Benutzerdatenbank nennt einen Persönlichen Ordner.</translation>
    </message>
</context>
<context>
    <name>TransferLimits</name>
    <message>
        <source>Die Datei hat mehr als %1 Millionen Elemente (Ebenen, Objekte, Farben, Pfade und Knoten zusammen).</source>
        <translation>Die Datei hat mehr als %1 Millionen Elemente (Ebenen, Objekte, Farben, Pfade und Knoten zusammen).</translation>
    </message>
    <message>
        <source>Die Datei hat mehr als %1 Ebenen.</source>
        <translation>Die Datei hat mehr als %1 Ebenen.</translation>
    </message>
    <message>
        <source>Die Datei hat mehr als %1 verschiedene Füllfarben.</source>
        <translation>Die Datei hat mehr als %1 verschiedene Füllfarben.</translation>
    </message>
    <message>
        <source>Mit ihren Entitäten ausgeschrieben wäre die Datei um mehr als %1 länger.</source>
        <translation>Mit ihren Entitäten ausgeschrieben wäre die Datei um mehr als %1 länger.</translation>
    </message>
</context>
<context>
    <name>ZolvanePresets</name>
    <message>
        <source>Dateifehler</source>
        <translation>Dateifehler</translation>
    </message>
    <message>
        <source>Die Einstellungsdatei konnte nicht geöffnet werden.</source>
        <translation>Die Einstellungsdatei konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Die Einstellungsdatei konnte nicht gelesen werden.</source>
        <translation>Die Einstellungsdatei konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Zolvane arbeitet mit den mitgelieferten Materialien, Messern und Plottermodellen. Beim nächsten Start legt Zolvane die mitgelieferte Datei an.</source>
        <translation>Zolvane arbeitet mit den mitgelieferten Materialien, Messern und Plottermodellen. Beim nächsten Start legt Zolvane die mitgelieferte Datei an.</translation>
    </message>
    <message>
        <source>Zolvane arbeitet mit den mitgelieferten Materialien, Messern und Plottermodellen; die Datei bleibt unverändert, und Materialien lassen sich nicht speichern. Reparieren Sie die Datei, oder benennen Sie sie um oder entfernen Sie sie: Beim nächsten Start legt Zolvane die mitgelieferte Datei an (ohne Ihre eigenen Materialien).</source>
        <translation>Zolvane arbeitet mit den mitgelieferten Materialien, Messern und Plottermodellen; die Datei bleibt unverändert, und Materialien lassen sich nicht speichern. Reparieren Sie die Datei, oder benennen Sie sie um oder entfernen Sie sie: Beim nächsten Start legt Zolvane die mitgelieferte Datei an (ohne Ihre eigenen Materialien).</translation>
    </message>
    <message>
        <source>Materialien lassen sich nicht speichern, solange die Datei so ist. Reparieren Sie die Datei (in der Kodierung, die sie angibt), oder benennen Sie sie um oder entfernen Sie sie: Beim nächsten Start legt Zolvane die mitgelieferte Datei an (ohne Ihre eigenen Materialien).</source>
        <translation>Materialien lassen sich nicht speichern, solange die Datei so ist. Reparieren Sie die Datei (in der Kodierung, die sie angibt), oder benennen Sie sie um oder entfernen Sie sie: Beim nächsten Start legt Zolvane die mitgelieferte Datei an (ohne Ihre eigenen Materialien).</translation>
    </message>
</context>
</TS>

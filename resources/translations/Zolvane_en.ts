<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About Zolvane</source>
        <translation>About Zolvane</translation>
    </message>
    <message>
        <source>USB Treiber deinstallieren</source>
        <translation>Uninstall USB driver</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Version für:</source>
        <translation>Version for:</translation>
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
        <translation>© Zolvane Werkstatt. All rights reserved.</translation>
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
        <translation>The material size must be at least 1 mm in both directions.</translation>
    </message>
    <message>
        <source>keine Zolvane-Jobdatei</source>
        <translation>not a Zolvane job file</translation>
    </message>
</context>
<context>
    <name>FileError</name>
    <message>
        <source>Der Name bezeichnet einen Ordner.</source>
        <translation>The name is that of a folder.</translation>
    </message>
    <message>
        <source>Die Datei ist eine symbolische Verknüpfung.</source>
        <translation>The file is a symbolic link.</translation>
    </message>
    <message>
        <source>Die Datei ist eine benannte Pipe (FIFO).</source>
        <translation>The file is a named pipe (FIFO).</translation>
    </message>
    <message>
        <source>Die Datei ist ein Gerät.</source>
        <translation>The file is a device.</translation>
    </message>
    <message>
        <source>Die Datei ist keine gewöhnliche Datei.</source>
        <translation>The file is not a regular file.</translation>
    </message>
    <message>
        <source>Die Ursache ist unbekannt.</source>
        <translation>The cause is unknown.</translation>
    </message>
    <message>
        <source>Der Datenträger ist voll.</source>
        <translation>The disk is full.</translation>
    </message>
    <message>
        <source>Die Datei gehört einem anderen Benutzer.</source>
        <translation>The file belongs to another user.</translation>
    </message>
    <message>
        <source>Der Vorgang ist nicht erlaubt.</source>
        <translation>The operation is not permitted.</translation>
    </message>
    <message>
        <source>Keine Berechtigung.</source>
        <translation>Permission denied.</translation>
    </message>
    <message>
        <source>Die Datei oder ihr Ordner existiert nicht.</source>
        <translation>The file or its folder does not exist.</translation>
    </message>
    <message>
        <source>Ein Teil des Pfades ist kein Ordner.</source>
        <translation>Part of the path is not a folder.</translation>
    </message>
    <message>
        <source>Der Datenträger ist schreibgeschützt.</source>
        <translation>The disk is read-only.</translation>
    </message>
    <message>
        <source>Die Datei ist zu groß.</source>
        <translation>The file is too large.</translation>
    </message>
    <message>
        <source>Der Name ist zu lang.</source>
        <translation>The name is too long.</translation>
    </message>
    <message>
        <source>Ein- oder Ausgabefehler des Datenträgers.</source>
        <translation>Input/output error of the disk.</translation>
    </message>
    <message>
        <source>Die Datei wird gerade benutzt.</source>
        <translation>The file is in use.</translation>
    </message>
    <message>
        <source>Fehler %1 des Betriebssystems: %2</source>
        <translation>Operating system error %1: %2</translation>
    </message>
    <message>
        <source>Die Datei ist eine symbolische Verknüpfung eines anderen Benutzers in einem Ordner, in den andere schreiben dürfen; sie wird nicht verfolgt.</source>
        <translation>The file is a symbolic link of another user in a folder that others may write to; it is not followed.</translation>
    </message>
    <message>
        <source>Der Weg zur Datei führt über %1, eine symbolische Verknüpfung eines anderen Benutzers in einem Ordner, in den andere schreiben dürfen; sie wird nicht verfolgt.</source>
        <translation>The way to the file leads through %1, a symbolic link of another user in a folder that others may write to; it is not followed.</translation>
    </message>
    <message>
        <source>%1 MiB</source>
        <translation>%1 MiB</translation>
    </message>
    <message>
        <source>Die Datei ist %1 groß; gelesen werden Dateien bis %2.</source>
        <translation>The file is %1 in size; files of up to %2 are read.</translation>
    </message>
    <message>
        <source>Die Datei ist leer.</source>
        <translation>The file is empty.</translation>
    </message>
</context>
<context>
    <name>InputGuard</name>
    <message>
        <source>Die Elemente sind tiefer als %1 Ebenen verschachtelt.</source>
        <translation>The elements are nested deeper than %1 levels.</translation>
    </message>
    <message>
        <source>Zeile %1, Spalte %2: %3</source>
        <translation>Line %1, column %2: %3</translation>
    </message>
    <message>
        <source>Die Datei deklariert Entitäten.</source>
        <translation>The file declares entities.</translation>
    </message>
    <message>
        <source>Die Datei enthält eine Dokumenttypdefinition (DTD).</source>
        <translation>The file contains a document type definition (DTD).</translation>
    </message>
</context>
<context>
    <name>InstallpluginsDialog</name>
    <message>
        <source>Zolvane Plugininstall</source>
        <translation>Zolvane plug-in installation</translation>
    </message>
    <message>
        <source>Suche Anwendungen und installiere Plugins</source>
        <translation>Searching applications, installing plug-ins</translation>
    </message>
    <message>
        <source>Verzeichnis:</source>
        <translation>Folder:</translation>
    </message>
    <message>
        <source>32 Bit</source>
        <translation>32-bit</translation>
    </message>
    <message>
        <source>64 Bit</source>
        <translation>64-bit</translation>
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
        <translation>Output</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Material</translation>
    </message>
    <message>
        <source>Ausgabegerät</source>
        <translation>Output device</translation>
    </message>
    <message>
        <source>Vinyl-Folie</source>
        <translation>Vinyl film</translation>
    </message>
    <message>
        <source>Flock-Folie</source>
        <translation>Flock film</translation>
    </message>
    <message>
        <source>Flex-Folie</source>
        <translation>Flex film</translation>
    </message>
    <message>
        <source>Papier</source>
        <translation>Paper</translation>
    </message>
    <message>
        <source>Erneuern</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Allgemein</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Materialgröße</source>
        <translation>Material size</translation>
    </message>
    <message>
        <source>Breite</source>
        <translation>Width</translation>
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
        <translation>Height</translation>
    </message>
    <message>
        <source>Jobgröße</source>
        <translation>Job size</translation>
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
        <translation>Fit to material width</translation>
    </message>
    <message>
        <source>Skalierung</source>
        <translation>Scaling</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Manuell positionieren</source>
        <translation>Position manually</translation>
    </message>
    <message>
        <source>unten rechts</source>
        <translation>bottom right</translation>
    </message>
    <message>
        <source>unten links</source>
        <translation>bottom left</translation>
    </message>
    <message>
        <source>Horizontal zentriert</source>
        <translation>Centred horizontally</translation>
    </message>
    <message>
        <source>Rechts</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>Lage</source>
        <translation>Placement</translation>
    </message>
    <message>
        <source>Keine Rotation</source>
        <translation>No rotation</translation>
    </message>
    <message>
        <source>90° rechts</source>
        <translation>90° right</translation>
    </message>
    <message>
        <source>90° links</source>
        <translation>90° left</translation>
    </message>
    <message>
        <source>180°</source>
        <translation>180°</translation>
    </message>
    <message>
        <source>Spiegeln</source>
        <translation>Mirror</translation>
    </message>
    <message>
        <source>Unten</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>Kopien</source>
        <translation>Copies</translation>
    </message>
    <message>
        <source>Vert. Abstand</source>
        <translation>Vert. distance</translation>
    </message>
    <message>
        <source>Horiz. Abstand</source>
        <translation>Horiz. distance</translation>
    </message>
    <message>
        <source>Vertikal</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>Automatisch verteilen</source>
        <translation>Distribute automatically</translation>
    </message>
    <message>
        <source>Gleiche Abstände</source>
        <translation>Equal distances</translation>
    </message>
    <message>
        <source>Sonstiges</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>Entgitterrahmen</source>
        <translation>Weeding frame</translation>
    </message>
    <message>
        <source>Abstand</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>Optionen</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Entgittern / Überschrift / Qualität</source>
        <translation>Weeding / Overcut / Quality</translation>
    </message>
    <message>
        <source>Länge</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>1/10 mm</source>
        <translation>1/10 mm</translation>
    </message>
    <message>
        <source>Überschnitt</source>
        <translation>Overcut</translation>
    </message>
    <message>
        <source>Hohe Qualität</source>
        <translation>High quality</translation>
    </message>
    <message>
        <source>Produktionsmodus</source>
        <translation>Production mode</translation>
    </message>
    <message>
        <source>Qualität</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>Winkel</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>Grad</source>
        <translation>degrees</translation>
    </message>
    <message>
        <source>Endposition des Kopfes (Werkzeughalter) nach dem Schneiden</source>
        <translation>End position of the head (tool holder) after cutting</translation>
    </message>
    <message>
        <source>Vorschub nach dem Plotten</source>
        <translation>Feed after plotting</translation>
    </message>
    <message>
        <source>Startposition</source>
        <translation>Start position</translation>
    </message>
    <message>
        <source>Hinter dem Job</source>
        <translation>Behind the job</translation>
    </message>
    <message>
        <source>Links neben dem Job</source>
        <translation>Left of the job</translation>
    </message>
    <message>
        <source>Parameter für Flock-Folie</source>
        <translation>Parameters for flock film</translation>
    </message>
    <message>
        <source>Musterlänge</source>
        <translation>Pattern length</translation>
    </message>
    <message>
        <source>Linientyp</source>
        <translation>Line type</translation>
    </message>
    <message>
        <source>cm/s</source>
        <translation>cm/s</translation>
    </message>
    <message>
        <source>Andruck</source>
        <translation>Force</translation>
    </message>
    <message>
        <source>g</source>
        <translation>g</translation>
    </message>
    <message>
        <source>Durchgänge</source>
        <translation>Passes</translation>
    </message>
    <message>
        <source>Geschwindigkeit</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Testschnitt ein/aus</source>
        <translation>Test cut on/off</translation>
    </message>
    <message>
        <source>Plottereinstellungen benutzen</source>
        <translation>Use plotter settings</translation>
    </message>
    <message>
        <source>Werkzeugauswahl</source>
        <translation>Tool</translation>
    </message>
    <message>
        <source>Offset Korrektur</source>
        <translation>Offset correction</translation>
    </message>
    <message>
        <source>Objektauswahl</source>
        <translation>Object selection</translation>
    </message>
    <message>
        <source>Parameter für</source>
        <translation>Parameters for</translation>
    </message>
    <message>
        <source>Medium-Vorauswahl</source>
        <translation>Media preselection</translation>
    </message>
    <message>
        <source>Alle Objekte</source>
        <translation>All objects</translation>
    </message>
    <message>
        <source>Jobgröße an Auswahl anpassen</source>
        <translation>Fit job size to selection</translation>
    </message>
    <message>
        <source>Nur in Editor markierte Objekte</source>
        <translation>Only objects selected in the editor</translation>
    </message>
    <message>
        <source>Passermarken benutzen</source>
        <translation>Use registration marks</translation>
    </message>
    <message>
        <source>PM X Korrektur:</source>
        <translation>RM X correction:</translation>
    </message>
    <message>
        <source>PM Y Korrektur:</source>
        <translation>RM Y correction:</translation>
    </message>
    <message>
        <source>Unterschiedliche Schneideparameter für jede Ebene/Farbe</source>
        <translation>Separate cutting parameters for each layer/colour</translation>
    </message>
    <message>
        <source>Segmentierung</source>
        <translation>Segmentation</translation>
    </message>
    <message>
        <source>Auswahl nach Ebenen</source>
        <translation>Select by layers</translation>
    </message>
    <message>
        <source>Auswahl nach Farben</source>
        <translation>Select by colours</translation>
    </message>
    <message>
        <source>Segmenthöhe</source>
        <translation>Segment height</translation>
    </message>
    <message>
        <source>Pause zwischen Ebenen/Farben</source>
        <translation>Pause between layers/colours</translation>
    </message>
    <message>
        <source>Plotmedium: Blatt</source>
        <translation>Plot media: sheet</translation>
    </message>
    <message>
        <source>Plotter</source>
        <translation>Plotter</translation>
    </message>
    <message>
        <source>Weitere Funktionen</source>
        <translation>Further functions</translation>
    </message>
    <message>
        <source>Messer-Initialisierung</source>
        <translation>Blade initialisation</translation>
    </message>
    <message>
        <source>Aktuelle Einstellungen im Plotter</source>
        <translation>Current settings in the plotter</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>Gerät</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Nur im Plotter gespeicherte Werte</source>
        <translation>Values stored only in the plotter</translation>
    </message>
    <message>
        <source>Blatt</source>
        <translation>Sheet</translation>
    </message>
    <message>
        <source>Aus</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Medientyp</source>
        <translation>Media type</translation>
    </message>
    <message>
        <source>Kanten glätten</source>
        <translation>Edge smoothing</translation>
    </message>
    <message>
        <source>Rand</source>
        <translation>Edge</translation>
    </message>
    <message>
        <source>Ein</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Medium abrollen</source>
        <translation>Unroll media</translation>
    </message>
    <message>
        <source>Rolle</source>
        <translation>Roll</translation>
    </message>
    <message>
        <source>Diese Standardwerte werden von den aktuellen Einstellungen des Auftrages Überschrieben.</source>
        <translation>These default values are overridden by the current settings of the job.</translation>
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
        <translation>Load</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Testdata</source>
        <translation>Test data</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Plotten</source>
        <translation>Plot</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Ebenen/Farben in extra Dateien speichern</source>
        <translation>Save layers/colours in separate files</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Die Jobdatei konnte nicht geladen werden.
%1
%2</source>
        <translation>The job file could not be loaded.
%1
%2</translation>
    </message>
    <message>
        <source>Die Jobdatei konnte nicht gespeichert werden.
%1
%2</source>
        <translation>The job file could not be saved.
%1
%2</translation>
    </message>
    <message>
        <source>Job als Schneidedatei speichern</source>
        <translation>Save job as cut file</translation>
    </message>
    <message>
        <source>Schneidedateien (*.lvx)</source>
        <translation>Cut files (*.lvx)</translation>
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
        <source>Material entfernen</source>
        <translation>Remove material</translation>
    </message>
    <message>
        <source>Soll das Material &quot;%1&quot; entfernt werden?</source>
        <translation>Remove the material &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>Das Material konnte nicht entfernt werden.
%1
%2</source>
        <translation>The material could not be removed.
%1
%2</translation>
    </message>
    <message>
        <source>Die Parameter konnten nicht gespeichert werden.
%1
%2</source>
        <translation>The parameters could not be saved.
%1
%2</translation>
    </message>
    <message>
        <source>Es ist kein Plotter verbunden.</source>
        <translation>No plotter is connected.</translation>
    </message>
    <message>
        <source>Der Testschnitt-Modus ist eingeschaltet.</source>
        <translation>Test-cut mode is on.</translation>
    </message>
    <message>
        <source>Der Job ist breiter als das Material.</source>
        <translation>The job is wider than the material.</translation>
    </message>
    <message>
        <source>Der Testschnitt-Modus ist ausgeschaltet.</source>
        <translation>Test-cut mode is off.</translation>
    </message>
    <message>
        <source>Die Zeichnung enthält keine im Editor markierten Objekte.</source>
        <translation>The drawing holds no objects selected in the editor.</translation>
    </message>
    <message>
        <source>Nur in Editor markierte Objekte: Die Zeichnung enthält keine, der Job ist leer.</source>
        <translation>Only objects selected in the editor: the drawing holds none, the job is empty.</translation>
    </message>
    <message>
        <source>Parameter für %1</source>
        <translation>Parameters for %1</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>Das Material konnte nicht hinzugefügt werden.
%1
%2</source>
        <translation>The material could not be added.
%1
%2</translation>
    </message>
    <message>
        <source>Waehlen</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>Zolvane Dateien (*.zvf)</source>
        <translation>Zolvane files (*.zvf)</translation>
    </message>
    <message>
        <source>Das Material konnte nicht hinzugefügt werden, da die Einstellungsdatei nicht geöffnet werden konnte. Pfad: <byte value="xd"/>
%1</source>
        <translation>The material could not be added because the settings file could not be opened. Path: <byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>Das Material konnte nicht hinzugefügt werden, da die Einstellungsdatei nicht zum Schreiben geöffnet werden konnte. Pfad: <byte value="xd"/>
%1</source>
        <translation>The material could not be added because the settings file could not be opened for writing. Path: <byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>Das Material &quot;%1&quot; ist nicht mehr in der Einstellungsdatei, es wurde inzwischen entfernt (etwa in einem anderen Fenster).</source>
        <translation>The material &quot;%1&quot; is no longer in the settings file; it has been removed meanwhile (perhaps in another window).</translation>
    </message>
    <message>
        <source>Die Parameter konnten nicht gespeichert werden; die eingestellten Werte bleiben erhalten.</source>
        <translation>The parameters could not be saved; the values set are kept.</translation>
    </message>
    <message>
        <source>Der Job ist länger als das Material.</source>
        <translation>The job is longer than the material.</translation>
    </message>
    <message>
        <source>Gewählt ist jetzt das Material &quot;%1&quot;.</source>
        <translation>The material now chosen is &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Es ist kein Material gewählt.</source>
        <translation>No material is chosen.</translation>
    </message>
    <message>
        <source>Das Material, mit dem der Job gespeichert wurde (%1), steht nicht in der Materialliste.</source>
        <translation>The material the job was saved with (%1) is not in the material list.</translation>
    </message>
    <message>
        <source>Prüfen Sie Geschwindigkeit, Andruck und Durchgänge, bevor Sie schneiden.</source>
        <translation>Check speed, force and passes before you cut.</translation>
    </message>
</context>
<context>
    <name>MaterialFile</name>
    <message>
        <source>Ein anderes Zolvane-Fenster ändert die Datei gerade. Bitte noch einmal versuchen.</source>
        <translation>Another Zolvane window is changing the file right now. Please try again.</translation>
    </message>
    <message>
        <source>In diesem Ordner kann keine Datei angelegt werden: %1</source>
        <translation>No file can be created in this folder: %1</translation>
    </message>
</context>
<context>
    <name>NewMaterialDialog</name>
    <message>
        <source>Neues Material anlegen</source>
        <translation>Create new material</translation>
    </message>
    <message>
        <source>Durchgänge:</source>
        <translation>Passes:</translation>
    </message>
    <message>
        <source>Geschwindigkeit:</source>
        <translation>Speed:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Andruck:</source>
        <translation>Force:</translation>
    </message>
    <message>
        <source>Messer:</source>
        <translation>Blade:</translation>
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
        <translation>Appearance</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>Abstand</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>1/10 mm</source>
        <translation>1/10 mm</translation>
    </message>
    <message>
        <source>Strichstärke</source>
        <translation>Line thickness</translation>
    </message>
    <message>
        <source>Länge</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Segmentierung</source>
        <translation>Segmentation</translation>
    </message>
    <message>
        <source>Vert. Segmentierung benutzen</source>
        <translation>Use vertical segmentation</translation>
    </message>
    <message>
        <source>Hor. Segmentierung benutzen</source>
        <translation>Use horizontal segmentation</translation>
    </message>
    <message>
        <source>X-Abstand (Breite)</source>
        <translation>X spacing (width)</translation>
    </message>
    <message>
        <source>Y-Abstand (Höhe)</source>
        <translation>Y spacing (height)</translation>
    </message>
    <message>
        <source>Marken entfernen</source>
        <translation>Remove marks</translation>
    </message>
    <message>
        <source>Marken setzen</source>
        <translation>Set marks</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>PresetsXml</name>
    <message>
        <source>Der Text ist hier in der Kodierung %1 nicht gültig.</source>
        <translation>The text here is not valid in the encoding %1.</translation>
    </message>
    <message>
        <source>Die Datei ist keine Einstellungsdatei von Zolvane: ihr Wurzelelement ist &quot;%1&quot;, nicht &quot;ZolvanePresets&quot;.</source>
        <translation>The file is not a Zolvane settings file: its root element is &quot;%1&quot;, not &quot;ZolvanePresets&quot;.</translation>
    </message>
</context>
<context>
    <name>Preview</name>
    <message>
        <source>Auto Größe</source>
        <translation>Auto size</translation>
    </message>
    <message>
        <source>Auto Breite</source>
        <translation>Auto width</translation>
    </message>
    <message>
        <source>Frei</source>
        <translation>Free</translation>
    </message>
    <message>
        <source>Das Dokument ist größer als das eingelegte Medium des Plotters! Bitte passen Sie die Größe des Dokumentes an.</source>
        <translation>The document is larger than the media loaded in the plotter! Please adjust the size of the document.</translation>
    </message>
</context>
<context>
    <name>QLabel</name>
    <message>
        <source>Links</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Oben</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>Rechts</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Unten</source>
        <translation>Bottom</translation>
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
        <translation>The transfer file could not be found.</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Die Einstellungsdatei &quot;%1&quot; war beschädigt. Nicht lesbare Einstellungen haben wieder ihre Standardwerte. Die beschädigte Datei wurde als &quot;%2&quot; aufbewahrt.</source>
        <translation>The settings file &quot;%1&quot; was damaged. Unreadable settings are back at their defaults. The damaged file was kept as &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Die Übertragungsdatei konnte nicht gelesen werden.
%1
%2</source>
        <translation>The transfer file could not be read.
%1
%2</translation>
    </message>
    <message>
        <source>Die Einstellungen der Passermarken konnten nicht übergeben werden.
%1
%2</source>
        <translation>The registration mark settings could not be handed over.
%1
%2</translation>
    </message>
    <message>
        <source>Die Inkscape-Einstellungsdatei konnte nicht gelesen werden.
%1
%2</source>
        <translation>The Inkscape settings file could not be read.
%1
%2</translation>
    </message>
    <message>
        <source>Die Einstellungsdatei &quot;%1&quot; kann nicht gelesen werden. %2 Bis zum nächsten Start gelten die Standardwerte, und es werden keine Einstellungen gespeichert.</source>
        <translation>The settings file &quot;%1&quot; cannot be read. %2 Until the next start the defaults apply, and no settings are stored.</translation>
    </message>
    <message>
        <source>Die Einstellungsdatei &quot;%1&quot; ist beschädigt und konnte nicht repariert werden. %2 Bis zum nächsten Start gelten die Standardwerte, und es werden keine Einstellungen gespeichert.</source>
        <translation>The settings file &quot;%1&quot; is damaged and could not be repaired. %2 Until the next start the defaults apply, and no settings are stored.</translation>
    </message>
    <message>
        <source>Die Einstellungsdatei &quot;%1&quot; ist zu groß, um gelesen zu werden. %2 Alle Einstellungen haben wieder ihre Standardwerte. Die Datei wurde als &quot;%3&quot; aufbewahrt.</source>
        <translation>The settings file &quot;%1&quot; is too large to be read. %2 All settings are back at their defaults. The file was kept as &quot;%3&quot;.</translation>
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
        <translation>Generating plot data</translation>
    </message>
    <message>
        <source>Aktueller Job</source>
        <translation>Current job</translation>
    </message>
    <message>
        <source>Aktuelle Ebene/Farbe:</source>
        <translation>Current layer/colour:</translation>
    </message>
    <message>
        <source>Nächste Ebene/Farbe:</source>
        <translation>Next layer/colour:</translation>
    </message>
    <message>
        <source>Weiter -&gt;</source>
        <translation>Continue -&gt;</translation>
    </message>
    <message>
        <source>Ebene %1: %2</source>
        <translation>Layer %1: %2</translation>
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
        <translation>Colour %1: %2 %3</translation>
    </message>
</context>
<context>
    <name>TempFolder</name>
    <message>
        <source>Der temporäre Ordner %1 konnte nicht angelegt werden: %2</source>
        <translation>The temporary folder %1 could not be created: %2</translation>
    </message>
    <message>
        <source>Der temporäre Ordner %1 konnte nicht geprüft werden: %2</source>
        <translation>The temporary folder %1 could not be checked: %2</translation>
    </message>
    <message>
        <source>Der temporäre Ordner %1 wird nicht verwendet: er ist eine symbolische Verknüpfung.</source>
        <translation>The temporary folder %1 is not used: it is a symbolic link.</translation>
    </message>
    <message>
        <source>Der temporäre Ordner %1 wird nicht verwendet: an seiner Stelle liegt eine Datei.</source>
        <translation>The temporary folder %1 is not used: a file is in its place.</translation>
    </message>
    <message>
        <source>Der temporäre Ordner %1 wird nicht verwendet: er gehört einem anderen Benutzer.</source>
        <translation>The temporary folder %1 is not used: it belongs to another user.</translation>
    </message>
    <message>
        <source>Der temporäre Ordner %1 wird nicht verwendet: andere Benutzer haben Zugriff darauf.</source>
        <translation>The temporary folder %1 is not used: other users have access to it.</translation>
    </message>
    <message>
        <source>Der temporäre Ordner %1 wird nicht verwendet: der Ordner darüber ist eine symbolische Verknüpfung eines anderen Benutzers.</source>
        <translation>The temporary folder %1 is not used: the folder above it is another user&apos;s symbolic link.</translation>
    </message>
    <message>
        <source>Der temporäre Ordner kann nicht bestimmt werden: weder HOME noch die Benutzerdatenbank nennt einen Persönlichen Ordner.</source>
        <translation>The temporary folder cannot be determined: neither HOME nor the user database names a home folder.</translation>
    </message>
</context>
<context>
    <name>TransferLimits</name>
    <message>
        <source>Die Datei hat mehr als %1 Millionen Elemente (Ebenen, Objekte, Farben, Pfade und Knoten zusammen).</source>
        <translation>The file has more than %1 million elements (layers, objects, colours, paths and nodes together).</translation>
    </message>
    <message>
        <source>Die Datei hat mehr als %1 Ebenen.</source>
        <translation>The file has more than %1 layers.</translation>
    </message>
    <message>
        <source>Die Datei hat mehr als %1 verschiedene Füllfarben.</source>
        <translation>The file has more than %1 distinct fill colours.</translation>
    </message>
    <message>
        <source>Mit ihren Entitäten ausgeschrieben wäre die Datei um mehr als %1 länger.</source>
        <translation>With its entities expanded, the file would be more than %1 longer.</translation>
    </message>
</context>
<context>
    <name>ZolvanePresets</name>
    <message>
        <source>Dateifehler</source>
        <translation>File error</translation>
    </message>
    <message>
        <source>Die Einstellungsdatei konnte nicht geöffnet werden.</source>
        <translation>The settings file could not be opened.</translation>
    </message>
    <message>
        <source>Die Einstellungsdatei konnte nicht gelesen werden.</source>
        <translation>The settings file could not be read.</translation>
    </message>
    <message>
        <source>Zolvane arbeitet mit den mitgelieferten Materialien, Messern und Plottermodellen. Beim nächsten Start legt Zolvane die mitgelieferte Datei an.</source>
        <translation>Zolvane works with the materials, blades and plotter models it ships with. At the next start Zolvane creates the shipped file.</translation>
    </message>
    <message>
        <source>Zolvane arbeitet mit den mitgelieferten Materialien, Messern und Plottermodellen; die Datei bleibt unverändert, und Materialien lassen sich nicht speichern. Reparieren Sie die Datei, oder benennen Sie sie um oder entfernen Sie sie: Beim nächsten Start legt Zolvane die mitgelieferte Datei an (ohne Ihre eigenen Materialien).</source>
        <translation>Zolvane works with the materials, blades and plotter models it ships with; the file stays unchanged, and materials cannot be saved. Repair the file, or rename or remove it: at the next start Zolvane puts the shipped file in its place (without your own materials).</translation>
    </message>
    <message>
        <source>Materialien lassen sich nicht speichern, solange die Datei so ist. Reparieren Sie die Datei (in der Kodierung, die sie angibt), oder benennen Sie sie um oder entfernen Sie sie: Beim nächsten Start legt Zolvane die mitgelieferte Datei an (ohne Ihre eigenen Materialien).</source>
        <translation>Materials cannot be saved while the file is like this. Repair the file (in the encoding it declares), or rename or remove it: at the next start Zolvane puts the shipped file in its place (without your own materials).</translation>
    </message>
</context>
</TS>

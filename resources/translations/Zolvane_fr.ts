<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="de">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About Zolvane</source>
        <translation>À propos de Zolvane</translation>
    </message>
    <message>
        <source>USB Treiber deinstallieren</source>
        <translation>Désinstaller le pilote USB</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Version für:</source>
        <translation>Version pour :</translation>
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
        <translation>© Zolvane Werkstatt. Tous droits réservés.</translation>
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
        <translation>La taille du support doit être d&apos;au moins 1 mm dans les deux directions.</translation>
    </message>
    <message>
        <source>keine Zolvane-Jobdatei</source>
        <translation>pas un fichier de travail Zolvane</translation>
    </message>
</context>
<context>
    <name>FileError</name>
    <message>
        <source>Der Name bezeichnet einen Ordner.</source>
        <translation>Ce nom désigne un dossier.</translation>
    </message>
    <message>
        <source>Die Datei ist eine symbolische Verknüpfung.</source>
        <translation>Le fichier est un lien symbolique.</translation>
    </message>
    <message>
        <source>Die Datei ist eine benannte Pipe (FIFO).</source>
        <translation>Le fichier est un tube nommé (FIFO).</translation>
    </message>
    <message>
        <source>Die Datei ist ein Gerät.</source>
        <translation>Le fichier est un périphérique.</translation>
    </message>
    <message>
        <source>Die Datei ist keine gewöhnliche Datei.</source>
        <translation>Le fichier n&apos;est pas un fichier ordinaire.</translation>
    </message>
    <message>
        <source>Die Ursache ist unbekannt.</source>
        <translation>La cause est inconnue.</translation>
    </message>
    <message>
        <source>Der Datenträger ist voll.</source>
        <translation>Le disque est plein.</translation>
    </message>
    <message>
        <source>Die Datei gehört einem anderen Benutzer.</source>
        <translation>Le fichier appartient à un autre utilisateur.</translation>
    </message>
    <message>
        <source>Der Vorgang ist nicht erlaubt.</source>
        <translation>L&apos;opération n&apos;est pas autorisée.</translation>
    </message>
    <message>
        <source>Keine Berechtigung.</source>
        <translation>Permission refusée.</translation>
    </message>
    <message>
        <source>Die Datei oder ihr Ordner existiert nicht.</source>
        <translation>Le fichier ou son dossier n&apos;existe pas.</translation>
    </message>
    <message>
        <source>Ein Teil des Pfades ist kein Ordner.</source>
        <translation>Une partie du chemin n&apos;est pas un dossier.</translation>
    </message>
    <message>
        <source>Der Datenträger ist schreibgeschützt.</source>
        <translation>Le disque est protégé en écriture.</translation>
    </message>
    <message>
        <source>Die Datei ist zu groß.</source>
        <translation>Le fichier est trop volumineux.</translation>
    </message>
    <message>
        <source>Der Name ist zu lang.</source>
        <translation>Le nom est trop long.</translation>
    </message>
    <message>
        <source>Ein- oder Ausgabefehler des Datenträgers.</source>
        <translation>Erreur d&apos;entrée/sortie du disque.</translation>
    </message>
    <message>
        <source>Die Datei wird gerade benutzt.</source>
        <translation>Le fichier est en cours d&apos;utilisation.</translation>
    </message>
    <message>
        <source>Fehler %1 des Betriebssystems: %2</source>
        <translation>Erreur %1 du système d&apos;exploitation : %2</translation>
    </message>
    <message>
        <source>Die Datei ist eine symbolische Verknüpfung eines anderen Benutzers in einem Ordner, in den andere schreiben dürfen; sie wird nicht verfolgt.</source>
        <translation>Le fichier est un lien symbolique d&apos;un autre utilisateur dans un dossier où d&apos;autres peuvent écrire ; il n&apos;est pas suivi.</translation>
    </message>
    <message>
        <source>Der Weg zur Datei führt über %1, eine symbolische Verknüpfung eines anderen Benutzers in einem Ordner, in den andere schreiben dürfen; sie wird nicht verfolgt.</source>
        <translation>Le chemin du fichier passe par %1, un lien symbolique d&apos;un autre utilisateur dans un dossier où d&apos;autres peuvent écrire ; il n&apos;est pas suivi.</translation>
    </message>
    <message>
        <source>%1 MiB</source>
        <translation>%1 Mio</translation>
    </message>
    <message>
        <source>Die Datei ist %1 groß; gelesen werden Dateien bis %2.</source>
        <translation>Le fichier fait %1 ; seuls les fichiers d&apos;au plus %2 sont lus.</translation>
    </message>
    <message>
        <source>Die Datei ist leer.</source>
        <translation>Le fichier est vide.</translation>
    </message>
</context>
<context>
    <name>InputGuard</name>
    <message>
        <source>Die Elemente sind tiefer als %1 Ebenen verschachtelt.</source>
        <translation>Les éléments sont imbriqués sur plus de %1 niveaux.</translation>
    </message>
    <message>
        <source>Zeile %1, Spalte %2: %3</source>
        <translation>Ligne %1, colonne %2 : %3</translation>
    </message>
    <message>
        <source>Die Datei deklariert Entitäten.</source>
        <translation>Le fichier déclare des entités.</translation>
    </message>
    <message>
        <source>Die Datei enthält eine Dokumenttypdefinition (DTD).</source>
        <translation>Le fichier contient une définition de type de document (DTD).</translation>
    </message>
</context>
<context>
    <name>InstallpluginsDialog</name>
    <message>
        <source>Zolvane Plugininstall</source>
        <translation>Installation des plug-ins Zolvane</translation>
    </message>
    <message>
        <source>Suche Anwendungen und installiere Plugins</source>
        <translation>Recherche et installation des plug-ins</translation>
    </message>
    <message>
        <source>Verzeichnis:</source>
        <translation>Dossier :</translation>
    </message>
    <message>
        <source>32 Bit</source>
        <translation>32 bits</translation>
    </message>
    <message>
        <source>64 Bit</source>
        <translation>64 bits</translation>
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
        <translation>Sortie</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>Matériau</translation>
    </message>
    <message>
        <source>Ausgabegerät</source>
        <translation>Périphérique</translation>
    </message>
    <message>
        <source>Vinyl-Folie</source>
        <translation>Film vinyle</translation>
    </message>
    <message>
        <source>Flock-Folie</source>
        <translation>Film floqué</translation>
    </message>
    <message>
        <source>Flex-Folie</source>
        <translation>Film flex</translation>
    </message>
    <message>
        <source>Papier</source>
        <translation>Papier</translation>
    </message>
    <message>
        <source>Erneuern</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>Allgemein</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Materialgröße</source>
        <translation>Taille du matériau</translation>
    </message>
    <message>
        <source>Breite</source>
        <translation>Largeur</translation>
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
        <translation>Hauteur</translation>
    </message>
    <message>
        <source>Jobgröße</source>
        <translation>Taille du travail</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Proportional</source>
        <translation>Proportions</translation>
    </message>
    <message>
        <source>An Materialbreite anpassen</source>
        <translation>Adapter à la largeur</translation>
    </message>
    <message>
        <source>Skalierung</source>
        <translation>Échelle</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Manuell positionieren</source>
        <translation>Positionner manuellement</translation>
    </message>
    <message>
        <source>unten rechts</source>
        <translation>en bas à droite</translation>
    </message>
    <message>
        <source>unten links</source>
        <translation>en bas à gauche</translation>
    </message>
    <message>
        <source>Horizontal zentriert</source>
        <translation>Centré horizontalement</translation>
    </message>
    <message>
        <source>Rechts</source>
        <translation>Droite</translation>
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
        <translation>Aucune rotation</translation>
    </message>
    <message>
        <source>90° rechts</source>
        <translation>90° à droite</translation>
    </message>
    <message>
        <source>90° links</source>
        <translation>90° à gauche</translation>
    </message>
    <message>
        <source>180°</source>
        <translation>180°</translation>
    </message>
    <message>
        <source>Spiegeln</source>
        <translation>Miroir</translation>
    </message>
    <message>
        <source>Unten</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>Kopien</source>
        <translation>Copies</translation>
    </message>
    <message>
        <source>Vert. Abstand</source>
        <translation>Écart vert.</translation>
    </message>
    <message>
        <source>Horiz. Abstand</source>
        <translation>Écart horiz.</translation>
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
        <translation>Répartition auto.</translation>
    </message>
    <message>
        <source>Gleiche Abstände</source>
        <translation>Écarts égaux</translation>
    </message>
    <message>
        <source>Sonstiges</source>
        <translation>Divers</translation>
    </message>
    <message>
        <source>Entgitterrahmen</source>
        <translation>Cadre d&apos;échenillage</translation>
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
        <translation>Échenillage / Surcoupe / Qualité</translation>
    </message>
    <message>
        <source>Länge</source>
        <translation>Longueur</translation>
    </message>
    <message>
        <source>1/10 mm</source>
        <translation>1/10 mm</translation>
    </message>
    <message>
        <source>Überschnitt</source>
        <translation>Surcoupe</translation>
    </message>
    <message>
        <source>Hohe Qualität</source>
        <translation>Haute qualité</translation>
    </message>
    <message>
        <source>Produktionsmodus</source>
        <translation>Mode production</translation>
    </message>
    <message>
        <source>Qualität</source>
        <translation>Qualité</translation>
    </message>
    <message>
        <source>Winkel</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>Grad</source>
        <translation>degrés</translation>
    </message>
    <message>
        <source>Endposition des Kopfes (Werkzeughalter) nach dem Schneiden</source>
        <translation>Position finale de la tête (porte-outil) après la découpe</translation>
    </message>
    <message>
        <source>Vorschub nach dem Plotten</source>
        <translation>Avance après la découpe</translation>
    </message>
    <message>
        <source>Startposition</source>
        <translation>Position de départ</translation>
    </message>
    <message>
        <source>Hinter dem Job</source>
        <translation>Derrière le travail</translation>
    </message>
    <message>
        <source>Links neben dem Job</source>
        <translation>À gauche du travail</translation>
    </message>
    <message>
        <source>Parameter für Flock-Folie</source>
        <translation>Paramètres pour film floqué</translation>
    </message>
    <message>
        <source>Musterlänge</source>
        <translation>Long. motif</translation>
    </message>
    <message>
        <source>Linientyp</source>
        <translation>Type ligne</translation>
    </message>
    <message>
        <source>cm/s</source>
        <translation>cm/s</translation>
    </message>
    <message>
        <source>Andruck</source>
        <translation>Pression</translation>
    </message>
    <message>
        <source>g</source>
        <translation>g</translation>
    </message>
    <message>
        <source>Durchgänge</source>
        <translation>Passages</translation>
    </message>
    <message>
        <source>Geschwindigkeit</source>
        <translation>Vitesse</translation>
    </message>
    <message>
        <source>Testschnitt ein/aus</source>
        <translation>Coupe d&apos;essai oui/non</translation>
    </message>
    <message>
        <source>Plottereinstellungen benutzen</source>
        <translation>Réglages du traceur</translation>
    </message>
    <message>
        <source>Werkzeugauswahl</source>
        <translation>Outil</translation>
    </message>
    <message>
        <source>Offset Korrektur</source>
        <translation>Correction du décalage</translation>
    </message>
    <message>
        <source>Objektauswahl</source>
        <translation>Choix des objets</translation>
    </message>
    <message>
        <source>Parameter für</source>
        <translation>Paramètres pour</translation>
    </message>
    <message>
        <source>Medium-Vorauswahl</source>
        <translation>Présélection</translation>
    </message>
    <message>
        <source>Alle Objekte</source>
        <translation>Tous les objets</translation>
    </message>
    <message>
        <source>Jobgröße an Auswahl anpassen</source>
        <translation>Taille selon la sélection</translation>
    </message>
    <message>
        <source>Nur in Editor markierte Objekte</source>
        <translation>Sélection de l&apos;éditeur</translation>
    </message>
    <message>
        <source>Passermarken benutzen</source>
        <translation>Repères de calage</translation>
    </message>
    <message>
        <source>PM X Korrektur:</source>
        <translation>Corr. X RC :</translation>
    </message>
    <message>
        <source>PM Y Korrektur:</source>
        <translation>Corr. Y RC :</translation>
    </message>
    <message>
        <source>Unterschiedliche Schneideparameter für jede Ebene/Farbe</source>
        <translation>Paramètres de découpe différents par calque/couleur</translation>
    </message>
    <message>
        <source>Segmentierung</source>
        <translation>Segmentation</translation>
    </message>
    <message>
        <source>Auswahl nach Ebenen</source>
        <translation>Choix par calques</translation>
    </message>
    <message>
        <source>Auswahl nach Farben</source>
        <translation>Choix par couleurs</translation>
    </message>
    <message>
        <source>Segmenthöhe</source>
        <translation>Haut. segment</translation>
    </message>
    <message>
        <source>Pause zwischen Ebenen/Farben</source>
        <translation>Pause entre calques/couleurs</translation>
    </message>
    <message>
        <source>Plotmedium: Blatt</source>
        <translation>Support : feuille</translation>
    </message>
    <message>
        <source>Plotter</source>
        <translation>Traceur</translation>
    </message>
    <message>
        <source>Weitere Funktionen</source>
        <translation>Autres fonctions</translation>
    </message>
    <message>
        <source>Messer-Initialisierung</source>
        <translation>Initialisation de la lame</translation>
    </message>
    <message>
        <source>Aktuelle Einstellungen im Plotter</source>
        <translation>Réglages actuels du traceur</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>Micrologiciel</translation>
    </message>
    <message>
        <source>Gerät</source>
        <translation>Appareil</translation>
    </message>
    <message>
        <source>Nur im Plotter gespeicherte Werte</source>
        <translation>Valeurs enregistrées seulement dans le traceur</translation>
    </message>
    <message>
        <source>Blatt</source>
        <translation>Feuille</translation>
    </message>
    <message>
        <source>Aus</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Medientyp</source>
        <translation>Type de support</translation>
    </message>
    <message>
        <source>Kanten glätten</source>
        <translation>Lissage des bords</translation>
    </message>
    <message>
        <source>Rand</source>
        <translation>Bord</translation>
    </message>
    <message>
        <source>Ein</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Medium abrollen</source>
        <translation>Dérouler le support</translation>
    </message>
    <message>
        <source>Rolle</source>
        <translation>Rouleau</translation>
    </message>
    <message>
        <source>Diese Standardwerte werden von den aktuellen Einstellungen des Auftrages Überschrieben.</source>
        <translation>Ces valeurs par défaut sont remplacées par les réglages actuels du travail.</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Décalage</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Disposition</translation>
    </message>
    <message>
        <source>Laden</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Testdata</source>
        <translation>Données de test</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Plotten</source>
        <translation>Découper</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Ebenen/Farben in extra Dateien speichern</source>
        <translation>Enregistrer les calques/couleurs dans des fichiers séparés</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Remarque</translation>
    </message>
    <message>
        <source>Die Jobdatei konnte nicht geladen werden.
%1
%2</source>
        <translation>Le fichier de travail n&apos;a pas pu être chargé.
%1
%2</translation>
    </message>
    <message>
        <source>Die Jobdatei konnte nicht gespeichert werden.
%1
%2</source>
        <translation>Le fichier de travail n&apos;a pas pu être enregistré.
%1
%2</translation>
    </message>
    <message>
        <source>Job als Schneidedatei speichern</source>
        <translation>Enregistrer le travail comme fichier de découpe</translation>
    </message>
    <message>
        <source>Schneidedateien (*.lvx)</source>
        <translation>Fichiers de découpe (*.lvx)</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Material entfernen</source>
        <translation>Supprimer le matériau</translation>
    </message>
    <message>
        <source>Soll das Material &quot;%1&quot; entfernt werden?</source>
        <translation>Supprimer le matériau &quot;%1&quot; ?</translation>
    </message>
    <message>
        <source>Das Material konnte nicht entfernt werden.
%1
%2</source>
        <translation>Le matériau n&apos;a pas pu être supprimé.
%1
%2</translation>
    </message>
    <message>
        <source>Die Parameter konnten nicht gespeichert werden.
%1
%2</source>
        <translation>Les paramètres n&apos;ont pas pu être enregistrés.
%1
%2</translation>
    </message>
    <message>
        <source>Es ist kein Plotter verbunden.</source>
        <translation>Aucun traceur n&apos;est connecté.</translation>
    </message>
    <message>
        <source>Der Testschnitt-Modus ist eingeschaltet.</source>
        <translation>Le mode coupe d&apos;essai est activé.</translation>
    </message>
    <message>
        <source>Der Job ist breiter als das Material.</source>
        <translation>Le travail est plus large que le matériau.</translation>
    </message>
    <message>
        <source>Der Testschnitt-Modus ist ausgeschaltet.</source>
        <translation>Le mode coupe d&apos;essai est désactivé.</translation>
    </message>
    <message>
        <source>Die Zeichnung enthält keine im Editor markierten Objekte.</source>
        <translation>Le dessin ne contient aucun objet sélectionné dans l&apos;éditeur.</translation>
    </message>
    <message>
        <source>Nur in Editor markierte Objekte: Die Zeichnung enthält keine, der Job ist leer.</source>
        <translation>Sélection de l&apos;éditeur : le dessin n&apos;en contient aucun, le travail est vide.</translation>
    </message>
    <message>
        <source>Parameter für %1</source>
        <translation>Paramètres pour %1</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Das Material konnte nicht hinzugefügt werden.
%1
%2</source>
        <translation>Le matériau n&apos;a pas pu être ajouté.
%1
%2</translation>
    </message>
    <message>
        <source>Waehlen</source>
        <translation>Choisir</translation>
    </message>
    <message>
        <source>Zolvane Dateien (*.zvf)</source>
        <translation>Fichiers Zolvane (*.zvf)</translation>
    </message>
    <message>
        <source>Das Material konnte nicht hinzugefügt werden, da die Einstellungsdatei nicht geöffnet werden konnte. Pfad: <byte value="xd"/>
%1</source>
        <translation>Le matériau n&apos;a pas pu être ajouté, car le fichier de paramètres n&apos;a pas pu être ouvert. Chemin : <byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>Das Material konnte nicht hinzugefügt werden, da die Einstellungsdatei nicht zum Schreiben geöffnet werden konnte. Pfad: <byte value="xd"/>
%1</source>
        <translation>Le matériau n&apos;a pas pu être ajouté, car le fichier de paramètres n&apos;a pas pu être ouvert en écriture. Chemin : <byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>Das Material &quot;%1&quot; ist nicht mehr in der Einstellungsdatei, es wurde inzwischen entfernt (etwa in einem anderen Fenster).</source>
        <translation>Le matériau &quot;%1&quot; ne figure plus dans le fichier de paramètres ; il a été supprimé entre-temps (peut-être dans une autre fenêtre).</translation>
    </message>
    <message>
        <source>Die Parameter konnten nicht gespeichert werden; die eingestellten Werte bleiben erhalten.</source>
        <translation>Les paramètres n&apos;ont pas pu être enregistrés ; les valeurs réglées sont conservées.</translation>
    </message>
    <message>
        <source>Der Job ist länger als das Material.</source>
        <translation>Le travail est plus long que le matériau.</translation>
    </message>
    <message>
        <source>Gewählt ist jetzt das Material &quot;%1&quot;.</source>
        <translation>Le matériau choisi est maintenant &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Es ist kein Material gewählt.</source>
        <translation>Aucun matériau n&apos;est choisi.</translation>
    </message>
    <message>
        <source>Das Material, mit dem der Job gespeichert wurde (%1), steht nicht in der Materialliste.</source>
        <translation>Le matériau avec lequel le travail a été enregistré (%1) ne figure pas dans la liste des matériaux.</translation>
    </message>
    <message>
        <source>Prüfen Sie Geschwindigkeit, Andruck und Durchgänge, bevor Sie schneiden.</source>
        <translation>Vérifiez la vitesse, la pression et les passages avant de découper.</translation>
    </message>
</context>
<context>
    <name>MaterialFile</name>
    <message>
        <source>Ein anderes Zolvane-Fenster ändert die Datei gerade. Bitte noch einmal versuchen.</source>
        <translation>Une autre fenêtre Zolvane modifie le fichier en ce moment. Veuillez réessayer.</translation>
    </message>
    <message>
        <source>In diesem Ordner kann keine Datei angelegt werden: %1</source>
        <translation>Aucun fichier ne peut être créé dans ce dossier : %1</translation>
    </message>
</context>
<context>
    <name>NewMaterialDialog</name>
    <message>
        <source>Neues Material anlegen</source>
        <translation>Créer un nouveau matériau</translation>
    </message>
    <message>
        <source>Durchgänge:</source>
        <translation>Passages :</translation>
    </message>
    <message>
        <source>Geschwindigkeit:</source>
        <translation>Vitesse :</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nom :</translation>
    </message>
    <message>
        <source>Andruck:</source>
        <translation>Pression :</translation>
    </message>
    <message>
        <source>Messer:</source>
        <translation>Lame :</translation>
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
        <translation>Apparence</translation>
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
        <translation>Épaisseur du trait</translation>
    </message>
    <message>
        <source>Länge</source>
        <translation>Longueur</translation>
    </message>
    <message>
        <source>Segmentierung</source>
        <translation>Segmentation</translation>
    </message>
    <message>
        <source>Vert. Segmentierung benutzen</source>
        <translation>Utiliser la segmentation verticale</translation>
    </message>
    <message>
        <source>Hor. Segmentierung benutzen</source>
        <translation>Utiliser la segmentation horizontale</translation>
    </message>
    <message>
        <source>X-Abstand (Breite)</source>
        <translation>Espacement X (largeur)</translation>
    </message>
    <message>
        <source>Y-Abstand (Höhe)</source>
        <translation>Espacement Y (hauteur)</translation>
    </message>
    <message>
        <source>Marken entfernen</source>
        <translation>Supprimer les repères</translation>
    </message>
    <message>
        <source>Marken setzen</source>
        <translation>Placer les repères</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>PresetsXml</name>
    <message>
        <source>Der Text ist hier in der Kodierung %1 nicht gültig.</source>
        <translation>Le texte n&apos;est pas valide ici dans l&apos;encodage %1.</translation>
    </message>
    <message>
        <source>Die Datei ist keine Einstellungsdatei von Zolvane: ihr Wurzelelement ist &quot;%1&quot;, nicht &quot;ZolvanePresets&quot;.</source>
        <translation>Le fichier n&apos;est pas un fichier de paramètres de Zolvane : son élément racine est « %1 », et non « ZolvanePresets ».</translation>
    </message>
</context>
<context>
    <name>Preview</name>
    <message>
        <source>Auto Größe</source>
        <translation>Taille auto</translation>
    </message>
    <message>
        <source>Auto Breite</source>
        <translation>Largeur auto</translation>
    </message>
    <message>
        <source>Frei</source>
        <translation>Libre</translation>
    </message>
    <message>
        <source>Das Dokument ist größer als das eingelegte Medium des Plotters! Bitte passen Sie die Größe des Dokumentes an.</source>
        <translation>Le document est plus grand que le support chargé dans le traceur ! Veuillez adapter la taille du document.</translation>
    </message>
</context>
<context>
    <name>QLabel</name>
    <message>
        <source>Links</source>
        <translation>Gauche</translation>
    </message>
    <message>
        <source>Oben</source>
        <translation>Haut</translation>
    </message>
    <message>
        <source>Rechts</source>
        <translation>Droite</translation>
    </message>
    <message>
        <source>Unten</source>
        <translation>Bas</translation>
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
        <translation>Le fichier de transfert est introuvable.</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Die Einstellungsdatei &quot;%1&quot; war beschädigt. Nicht lesbare Einstellungen haben wieder ihre Standardwerte. Die beschädigte Datei wurde als &quot;%2&quot; aufbewahrt.</source>
        <translation>Le fichier de paramètres « %1 » était endommagé. Les paramètres illisibles ont repris leurs valeurs par défaut. Le fichier endommagé a été conservé sous « %2 ».</translation>
    </message>
    <message>
        <source>Hinweis</source>
        <translation>Remarque</translation>
    </message>
    <message>
        <source>Die Übertragungsdatei konnte nicht gelesen werden.
%1
%2</source>
        <translation>Le fichier de transfert n&apos;a pas pu être lu.
%1
%2</translation>
    </message>
    <message>
        <source>Die Einstellungen der Passermarken konnten nicht übergeben werden.
%1
%2</source>
        <translation>Les réglages des repères de calage n&apos;ont pas pu être transmis.
%1
%2</translation>
    </message>
    <message>
        <source>Die Inkscape-Einstellungsdatei konnte nicht gelesen werden.
%1
%2</source>
        <translation>Le fichier de paramètres d&apos;Inkscape n&apos;a pas pu être lu.
%1
%2</translation>
    </message>
    <message>
        <source>Die Einstellungsdatei &quot;%1&quot; kann nicht gelesen werden. %2 Bis zum nächsten Start gelten die Standardwerte, und es werden keine Einstellungen gespeichert.</source>
        <translation>Le fichier de paramètres « %1 » ne peut pas être lu. %2 Jusqu&apos;au prochain démarrage, les valeurs par défaut s&apos;appliquent et aucun paramètre n&apos;est enregistré.</translation>
    </message>
    <message>
        <source>Die Einstellungsdatei &quot;%1&quot; ist beschädigt und konnte nicht repariert werden. %2 Bis zum nächsten Start gelten die Standardwerte, und es werden keine Einstellungen gespeichert.</source>
        <translation>Le fichier de paramètres « %1 » est endommagé et n&apos;a pas pu être réparé. %2 Jusqu&apos;au prochain démarrage, les valeurs par défaut s&apos;appliquent et aucun paramètre n&apos;est enregistré.</translation>
    </message>
    <message>
        <source>Die Einstellungsdatei &quot;%1&quot; ist zu groß, um gelesen zu werden. %2 Alle Einstellungen haben wieder ihre Standardwerte. Die Datei wurde als &quot;%3&quot; aufbewahrt.</source>
        <translation>Le fichier de paramètres « %1 » est trop volumineux pour être lu. %2 Tous les paramètres ont repris leurs valeurs par défaut. Le fichier a été conservé sous « %3 ».</translation>
    </message>
</context>
<context>
    <name>StatusDialog</name>
    <message>
        <source>Zolvane - Status</source>
        <translation>Zolvane - État</translation>
    </message>
    <message>
        <source>Plotdaten werden erzeugt</source>
        <translation>Création des données de découpe</translation>
    </message>
    <message>
        <source>Aktueller Job</source>
        <translation>Travail en cours</translation>
    </message>
    <message>
        <source>Aktuelle Ebene/Farbe:</source>
        <translation>Calque/couleur en cours :</translation>
    </message>
    <message>
        <source>Nächste Ebene/Farbe:</source>
        <translation>Calque/couleur suivant :</translation>
    </message>
    <message>
        <source>Weiter -&gt;</source>
        <translation>Continuer -&gt;</translation>
    </message>
    <message>
        <source>Ebene %1: %2</source>
        <translation>Calque %1 : %2</translation>
    </message>
    <message>
        <source>(CMYK %1, %2, %3, %4)</source>
        <translation>(CMJN %1, %2, %3, %4)</translation>
    </message>
    <message>
        <source>(RGB %1, %2, %3)</source>
        <translation>(RVB %1, %2, %3)</translation>
    </message>
    <message>
        <source>Farbe %1: %2 %3</source>
        <translation>Couleur %1 : %2 %3</translation>
    </message>
</context>
<context>
    <name>TempFolder</name>
    <message>
        <source>Der temporäre Ordner %1 konnte nicht angelegt werden: %2</source>
        <translation>Le dossier temporaire %1 n&apos;a pas pu être créé : %2</translation>
    </message>
    <message>
        <source>Der temporäre Ordner %1 konnte nicht geprüft werden: %2</source>
        <translation>Le dossier temporaire %1 n&apos;a pas pu être vérifié : %2</translation>
    </message>
    <message>
        <source>Der temporäre Ordner %1 wird nicht verwendet: er ist eine symbolische Verknüpfung.</source>
        <translation>Le dossier temporaire %1 n&apos;est pas utilisé : c&apos;est un lien symbolique.</translation>
    </message>
    <message>
        <source>Der temporäre Ordner %1 wird nicht verwendet: an seiner Stelle liegt eine Datei.</source>
        <translation>Le dossier temporaire %1 n&apos;est pas utilisé : un fichier se trouve à sa place.</translation>
    </message>
    <message>
        <source>Der temporäre Ordner %1 wird nicht verwendet: er gehört einem anderen Benutzer.</source>
        <translation>Le dossier temporaire %1 n&apos;est pas utilisé : il appartient à un autre utilisateur.</translation>
    </message>
    <message>
        <source>Der temporäre Ordner %1 wird nicht verwendet: andere Benutzer haben Zugriff darauf.</source>
        <translation>Le dossier temporaire %1 n&apos;est pas utilisé : d&apos;autres utilisateurs y ont accès.</translation>
    </message>
    <message>
        <source>Der temporäre Ordner %1 wird nicht verwendet: der Ordner darüber ist eine symbolische Verknüpfung eines anderen Benutzers.</source>
        <translation>Le dossier temporaire %1 n&apos;est pas utilisé : le dossier au-dessus est un lien symbolique d&apos;un autre utilisateur.</translation>
    </message>
    <message>
        <source>Der temporäre Ordner kann nicht bestimmt werden: weder HOME noch die Benutzerdatenbank nennt einen Persönlichen Ordner.</source>
        <translation>Le dossier temporaire ne peut pas être déterminé : ni HOME ni la base des utilisateurs n&apos;indique de dossier personnel.</translation>
    </message>
</context>
<context>
    <name>TransferLimits</name>
    <message>
        <source>Die Datei hat mehr als %1 Millionen Elemente (Ebenen, Objekte, Farben, Pfade und Knoten zusammen).</source>
        <translation>Le fichier compte plus de %1 millions d&apos;éléments (calques, objets, couleurs, chemins et nœuds ensemble).</translation>
    </message>
    <message>
        <source>Die Datei hat mehr als %1 Ebenen.</source>
        <translation>Le fichier compte plus de %1 calques.</translation>
    </message>
    <message>
        <source>Die Datei hat mehr als %1 verschiedene Füllfarben.</source>
        <translation>Le fichier compte plus de %1 couleurs de remplissage distinctes.</translation>
    </message>
    <message>
        <source>Mit ihren Entitäten ausgeschrieben wäre die Datei um mehr als %1 länger.</source>
        <translation>Une fois ses entités développées, le fichier serait plus long de plus de %1.</translation>
    </message>
</context>
<context>
    <name>ZolvanePresets</name>
    <message>
        <source>Dateifehler</source>
        <translation>Erreur de fichier</translation>
    </message>
    <message>
        <source>Die Einstellungsdatei konnte nicht geöffnet werden.</source>
        <translation>Le fichier de paramètres n&apos;a pas pu être ouvert.</translation>
    </message>
    <message>
        <source>Die Einstellungsdatei konnte nicht gelesen werden.</source>
        <translation>Le fichier de paramètres n&apos;a pas pu être lu.</translation>
    </message>
    <message>
        <source>Zolvane arbeitet mit den mitgelieferten Materialien, Messern und Plottermodellen. Beim nächsten Start legt Zolvane die mitgelieferte Datei an.</source>
        <translation>Zolvane utilise les matériaux, couteaux et modèles de traceur fournis. Au prochain démarrage, Zolvane créera le fichier fourni.</translation>
    </message>
    <message>
        <source>Zolvane arbeitet mit den mitgelieferten Materialien, Messern und Plottermodellen; die Datei bleibt unverändert, und Materialien lassen sich nicht speichern. Reparieren Sie die Datei, oder benennen Sie sie um oder entfernen Sie sie: Beim nächsten Start legt Zolvane die mitgelieferte Datei an (ohne Ihre eigenen Materialien).</source>
        <translation>Zolvane utilise les matériaux, couteaux et modèles de traceur fournis ; le fichier reste inchangé et les matériaux ne peuvent pas être enregistrés. Réparez le fichier, ou renommez-le ou supprimez-le : au prochain démarrage, Zolvane mettra le fichier fourni à sa place (sans vos propres matériaux).</translation>
    </message>
    <message>
        <source>Materialien lassen sich nicht speichern, solange die Datei so ist. Reparieren Sie die Datei (in der Kodierung, die sie angibt), oder benennen Sie sie um oder entfernen Sie sie: Beim nächsten Start legt Zolvane die mitgelieferte Datei an (ohne Ihre eigenen Materialien).</source>
        <translation>Les matériaux ne peuvent pas être enregistrés tant que le fichier reste ainsi. Réparez le fichier (dans l&apos;encodage qu&apos;il indique), ou renommez-le ou supprimez-le : au prochain démarrage, Zolvane mettra le fichier fourni à sa place (sans vos propres matériaux).</translation>
    </message>
</context>
</TS>

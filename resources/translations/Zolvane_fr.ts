<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="de">
<context>
    <name>Document</name>
    <message>
        <source>Die Materialgröße muss in beiden Richtungen mindestens 1 mm betragen.</source>
        <translation>La taille du support doit être d&apos;au moins 1 mm dans les deux directions.</translation>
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
</TS>

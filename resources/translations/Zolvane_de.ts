<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="de">
<context>
    <name>Document</name>
    <message>
        <source>Die Materialgröße muss in beiden Richtungen mindestens 1 mm betragen.</source>
        <translation>Die Materialgröße muss in beiden Richtungen mindestens 1 mm betragen.</translation>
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
</TS>

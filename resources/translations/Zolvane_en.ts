<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>Document</name>
    <message>
        <source>Die Materialgröße muss in beiden Richtungen mindestens 1 mm betragen.</source>
        <translation>The material size must be at least 1 mm in both directions.</translation>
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
</TS>

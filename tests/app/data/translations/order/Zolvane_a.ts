<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Order</name>
    <message>
        <source>Probe</source>
        <translation>from a</translation>
    </message>
</context>
</TS>

@echo off
rem Zolvane: registration marks for CorelDRAW.
%~dp1%
cd %~dp0%
Zolvane.exe /corelpassermarks

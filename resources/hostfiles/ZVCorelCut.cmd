@echo off
rem Zolvane: cut the drawing that CorelDRAW has handed over.
%~dp1%
cd %~dp0%
start "" Zolvane.exe /cut

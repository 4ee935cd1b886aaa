Zolvane marker file: Zolvane_64Bit.gms

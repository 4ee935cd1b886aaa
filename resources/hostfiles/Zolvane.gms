Zolvane marker file: Zolvane.gms

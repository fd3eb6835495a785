DISP MEMO X*;
CLEAR MEMORY A* ;
DO "x.prg" ;
HELP ;
RUN "ls" ;
QUIT;
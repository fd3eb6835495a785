// Stops the console from inside a function: nothing after QUIT runs.
FUNCTION stop()
    ? 'stopping';
    QUIT;
ENDFUNCTION;

stop();
? 'not reached';

mkdir w326.dat

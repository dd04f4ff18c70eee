! Reference balance lines written by gfortran: for each case of the case file, the error, the
! percent error and the store changes in REAL*4, then the line in its layout, written after a
! record "@@" and the case's name, exactly as gfortran ends it.
!   gfortran -o balance_lines balance_lines.f90 && ./balance_lines cases.txt expected.txt
program balance_lines
  implicit none
  character(len=256) :: cases, expected
  character(len=40) :: name
  character(len=200) :: line
  integer :: kind, q, n, sn, subc, year, ios
  real(4) :: obs, pred, sobs, spred, evap, rain, lai
  real(4) :: aend, dend, bend, fend, astart, dstart, bstart, fstart
  real(4) :: err, pct, da, dd, db, df

  call get_command_argument(1, cases)
  call get_command_argument(2, expected)
  open(10, file=trim(cases), status='old')
  open(11, file=trim(expected), status='replace', recl=1000)
  do
    read(10, '(a)', iostat=ios) line
    if (ios /= 0) exit
    if (len_trim(line) == 0 .or. line(1:1) == '#') cycle
    read(line, *) name, kind, subc, year, q, n, obs, pred, sn, sobs, spred, evap, rain, &
        aend, dend, bend, fend, astart, dstart, bstart, fstart, lai
    err = 0.0
    pct = 0.0
    if (n > 0) err = pred - obs
    if (obs > 0.0) pct = err / obs * 100.0
    da = aend - astart
    dd = dend - dstart
    db = bend - bstart
    df = fend - fstart
    write(11, '(a,a)') '@@', trim(name)
    select case (kind)
    case (1)
      if (q > 0) then
        write(11, '(I4,1X,I6,2F8.1,2F7.1,2F8.1,4F8.1,F6.2,I6,2F8.2)') year, n, obs, pred, &
            err, pct, evap, rain, da, dd, db, df, lai, sn, sobs, spred
      else
        write(11, '(I4,1X,I6,2F8.1,2F7.1,2F8.1,4F8.1,F6.2,I6,2F8.2)') year, n, obs, pred, &
            err, pct, evap, rain, da, dd, db, df, lai
      end if
    case (2)
      if (q > 0) then
        write(11, '(''TOTAL'',I6,2F8.1,2F7.1,2F8.1,4F8.1,6X,I6,2F8.1)') n, obs, pred, err, &
            pct, evap, rain, da, dd, db, df, sn, sobs, spred
      else
        write(11, '(''TOTAL'',I6,2F8.1,2F7.1,2F8.1,4F8.1,6X,I6,2F8.1)') n, obs, pred, err, &
            pct, evap, rain, da, dd, db, df
      end if
    case (3)
      if (q > 0) then
        write(11, '(I3,I6,2F8.1,2F7.1,2F8.1,4F8.1,I6,2F8.2)') subc, n, obs, pred, err, pct, &
            evap, rain, da, dd, db, df, sn, sobs, spred
      else
        write(11, '(I3,I6,2F8.1,2F7.1,2F8.1,4F8.1,I6,2F8.2)') subc, n, obs, pred, err, pct, &
            evap, rain, da, dd, db, df
      end if
    end select
  end do
end program balance_lines
